// The account (passport) service: login, SMS verification codes, registration and
// password reset, with users and codes kept in the platform's database. The login sends the password's
// MD5 digest; registration and reset send the typed password, which is digested here.
// Only an Argon2id hash of the digest is stored (PasswordHash). A login or a
// registration opens a session whose token ("kvuser") the user-scoped routes ask
// for (SessionTokens, UserAuthority). Wrong logins and code requests are slowed
// per account (or number) and per account and client address with growing waits,
// answered at once with how long to wait (AttemptLimit). The demo sends no SMS:
// every code is the one of --sms-code.
#include "AttemptLimit.h"
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "PasswordHash.h"
#include "SessionTokens.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

constexpr const char *kSeedFile = "accounts.json";
constexpr int kCodeValidMinutes = 5;
constexpr int kWrongCodeTries = 5; // wrong codes before the code is dropped
// Codes: one at once, then growing waits; a number's owner waits at most
// kCodeOwnerWaitSteps doublings of the first wait.
constexpr int kCodeOwnerWaitSteps = 2;
constexpr int kNumbersPerAddress = 30;
constexpr const char *kPurposeRegister = "Register";
constexpr const char *kPurposeFindPassword = "FindPassword";

bool isMobileNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^1[0-9]{10}$"));
    return pattern.match(text).hasMatch();
}

bool isEmailAddress(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(text).hasMatch();
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

std::optional<QVariantMap> findUser(DemoContext &context, const QString &account)
{
    return context.store().row(QStringLiteral("SELECT id, account, password_hash, nick, user_iden FROM users "
                                              "WHERE lower(account) = lower(?)"),
                               {account});
}

SessionTokens sessions(DemoContext &context)
{
    return SessionTokens(context.store(), context.config().sessionLifetimeSecs);
}

// Starts a new login session for the user and answers with its identifiers.
DemoReply loggedIn(DemoContext &context, const QVariantMap &user, const QString &deviceId)
{
    const QVariant id = user.value(QStringLiteral("id"));
    const QString token = sessions(context).open(id.toLongLong(), now());
    if (token.isEmpty() ||
        !context.store().exec(QStringLiteral("UPDATE users SET device_id = ? WHERE id = ?"), {deviceId, id}))
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    QJsonObject value;
    value.insert(QStringLiteral("userId"), user.value(QStringLiteral("id")).toString());
    value.insert(QStringLiteral("userIden"), user.value(QStringLiteral("user_iden")).toString());
    value.insert(QStringLiteral("userNick"), user.value(QStringLiteral("nick")).toString());
    value.insert(QStringLiteral("kvuser"), token);
    return DemoReply::success(value);
}

AttemptLimit loginLimit(DemoContext &context)
{
    return AttemptLimit(context.store(), AttemptLimit::loginPolicy(context.config(), QStringLiteral("login")));
}

AttemptLimit codeLimit(DemoContext &context)
{
    const DemoConfig &config = context.config();
    AttemptLimit::Policy policy;
    policy.kind = QStringLiteral("code");
    policy.subject = {1, config.codeDelaySecs, config.codeDelaySecs << kCodeOwnerWaitSteps};
    policy.pair = {1, config.codeDelaySecs, config.accountLimitWindowSecs};
    policy.quietSecs = config.accountLimitWindowSecs;
    policy.subjectsPerAddress = kNumbersPerAddress;
    return AttemptLimit(context.store(), policy);
}

// "N秒" under a minute, else "N分钟" rounded up.
QString waitText(int seconds)
{
    return AttemptLimit::waitText(seconds);
}

// A code is good once: right text, in time; a good one is taken in the same
// statement that checks it, so two requests cannot both use it. Each wrong one
// counts, and after kWrongCodeTries the code is dropped, so codes cannot be
// guessed in a row.
bool takeCode(DemoContext &context, const QString &phone, const char *purpose, const QString &code)
{
    DemoStore &store = context.store();
    const QString kind = QString::fromLatin1(purpose);
    if (!code.isEmpty() &&
        store
            .scalar(QStringLiteral("DELETE FROM sms_codes WHERE phone = ? AND purpose = ? AND code = ? AND sent_at >= ?"
                                   " RETURNING phone"),
                    {phone, kind, code, now() - kCodeValidMinutes * 60})
            .isValid())
        return true;
    store.exec(QStringLiteral("UPDATE sms_codes SET tries = tries + 1 WHERE phone = ? AND purpose = ?"), {phone, kind});
    store.exec(QStringLiteral("DELETE FROM sms_codes WHERE phone = ? AND purpose = ? AND tries >= ?"),
               {phone, kind, kWrongCodeTries});
    return false;
}

// Accounts get an identity code made from their number unless the seed gives one.
bool fillIdentities(DemoStore &store)
{
    bool ok = true;
    for (const QVariantMap &user : store.rows(QStringLiteral("SELECT id FROM users WHERE user_iden = ''"))) {
        const qint64 id = user.value(QStringLiteral("id")).toLongLong();
        ok = store.exec(QStringLiteral("UPDATE users SET user_iden = ? WHERE id = ? AND user_iden = ''"),
                        {QStringLiteral("LM%1").arg(id, 8, 10, QLatin1Char('0')), id}) &&
            ok;
    }
    return ok;
}

// The seed gives "passwordHash" (a PasswordHash record); a seed that still
// gives a "password" in clear is hashed on the way in.
QString seedHash(const QJsonObject &seed)
{
    const QString hash = seed.value(QStringLiteral("passwordHash")).toString();
    if (PasswordHash::isRecord(hash))
        return hash;
    const QString password = seed.value(QStringLiteral("password")).toString();
    if (password.isEmpty())
        return QString();
    qWarning("%s: \"password\" in clear; give \"passwordHash\" instead", kSeedFile);
    return PasswordHash::make(PasswordHash::digestOf(password));
}

// The tables are DemoSchema's; this seeds the accounts.
bool setupTables(DemoContext &context)
{
    DemoStore &store = context.store();
    // Seed accounts from the data folder; accounts that exist keep their state.
    const QJsonArray seeds = context.data().array(QString::fromLatin1(kSeedFile));
    for (const QJsonValue &seedValue : seeds) {
        const QJsonObject seed = seedValue.toObject();
        const QString account = seed.value(QStringLiteral("account")).toString();
        if (account.isEmpty() || findUser(context, account))
            continue;
        const QString hash = seedHash(seed);
        if (hash.isEmpty()) {
            qWarning("%s: an account without \"passwordHash\" is skipped", kSeedFile);
            continue;
        }
        const QVariantList values{account, hash, seed.value(QStringLiteral("nick")).toString(),
                                  seed.value(QStringLiteral("userIden")).toString(), now()};
        if (seed.contains(QStringLiteral("userId")))
            store.exec(QStringLiteral("INSERT INTO users (account, password_hash, nick, user_iden, created_at, id)"
                                      " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                       values + QVariantList{seed.value(QStringLiteral("userId")).toString().toLongLong()});
        else
            store.exec(QStringLiteral("INSERT INTO users (account, password_hash, nick, user_iden, created_at)"
                                      " VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                       values);
    }
    return store.idsInserted(QStringLiteral("users")) && fillIdentities(store);
}

DemoReply login(const DemoRequest &request, DemoContext &context)
{
    const QString account = request.trimmed(QStringLiteral("email"));
    const QString passwordMd5 = request.trimmed(QStringLiteral("password"));
    if (account.isEmpty() || passwordMd5.isEmpty())
        return DemoReply::failure(QStringLiteral("请输入账号和密码"));
    // While the account or this address has to wait, the password is not even
    // checked: the answer only says how long.
    AttemptLimit limit = loginLimit(context);
    const qint64 at = now();
    const QString subject = account.toLower();
    const QString address = request.clientAddress();
    const AttemptLimit::Wait wait = limit.wait(address, subject, at);
    if (wait.secs > 0)
        return DemoReply::failure(wait.addressFull
                                      ? QStringLiteral("登录尝试过于频繁，请%1后再试").arg(waitText(wait.secs))
                                      : QStringLiteral("登录失败次数过多，请%1后再试").arg(waitText(wait.secs)));

    const auto user = findUser(context, account);
    const QString record = user ? user->value(QStringLiteral("password_hash")).toString() : QString();
    if (!user || !PasswordHash::matches(record, passwordMd5)) {
        limit.count(address, subject, at);
        return DemoReply::failure(QStringLiteral("账号或密码错误"));
    }
    limit.clear(address, subject);
    // A record of an older scheme is replaced now that its password is known.
    if (PasswordHash::needsRehash(record)) {
        const QString upgraded = PasswordHash::make(passwordMd5);
        if (!upgraded.isEmpty())
            context.store().exec(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"),
                                 {upgraded, user->value(QStringLiteral("id"))});
    }
    return loggedIn(context, *user, request.param(QStringLiteral("id")));
}

DemoReply mobileCode(const DemoRequest &request, DemoContext &context)
{
    const QString phone = request.trimmed(QStringLiteral("phone"));
    const QString purpose = request.trimmed(QStringLiteral("capchaType"));
    if (!isMobileNumber(phone))
        return DemoReply::failure(QStringLiteral("手机号码格式不正确"));
    const bool registered = findUser(context, phone).has_value();
    if (purpose == QLatin1String(kPurposeRegister)) {
        if (registered)
            return DemoReply::failure(QStringLiteral("该手机号已注册，请直接登录"));
    } else if (purpose == QLatin1String(kPurposeFindPassword)) {
        if (!registered)
            return DemoReply::failure(QStringLiteral("该手机号尚未注册"));
    } else {
        return DemoReply::failure(QStringLiteral("未知的验证码类型"));
    }

    // After each code a number waits before the next for the same purpose,
    // longer each time (a little for its owner, most when one address keeps
    // asking), and one address may be asking for only so many numbers at once.
    const qint64 at = now();
    const QString address = request.clientAddress();
    const QString subject = purpose + QLatin1Char(':') + phone;
    AttemptLimit limit = codeLimit(context);
    const AttemptLimit::Wait wait = limit.wait(address, subject, at);
    if (wait.secs > 0)
        return DemoReply::failure(wait.addressFull
                                      ? QStringLiteral("获取验证码过于频繁，请%1后再试").arg(waitText(wait.secs))
                                      : QStringLiteral("验证码已发送，请%1后再获取").arg(waitText(wait.secs)));
    if (!context.store().exec(
            QStringLiteral("INSERT INTO sms_codes (phone, purpose, code, sent_at, tries) VALUES (?, ?, ?, ?, 0)"
                           " ON CONFLICT (phone, purpose) DO UPDATE SET code = excluded.code,"
                           " sent_at = excluded.sent_at, tries = 0"),
            {phone, purpose, context.config().smsCode, at}))
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    limit.count(address, subject, at);

    QJsonObject code;
    // Codes before the waits between them are the longest.
    code.insert(QStringLiteral("leftTimes"), limit.attemptsBeforeLongestWait(subject, at));
    code.insert(QStringLiteral("nextGetTiming"), limit.wait(address, subject, at).secs);
    code.insert(QStringLiteral("validMinutes"), kCodeValidMinutes);
    code.insert(QStringLiteral("phone"), phone);
    return DemoReply::success(QJsonObject{{QStringLiteral("value"), code}}, QStringLiteral("验证码已发送，请注意查收"));
}

DemoReply registerAndLogin(const DemoRequest &request, DemoContext &context)
{
    const QString account = request.trimmed(QStringLiteral("email"));
    const QString password = request.param(QStringLiteral("password"));
    const QString nick = request.trimmed(QStringLiteral("nick"));
    if (account.isEmpty())
        return DemoReply::failure(QStringLiteral("请输入账号"));
    if (password.isEmpty())
        return DemoReply::failure(QStringLiteral("请输入密码"));
    if (nick.isEmpty())
        return DemoReply::failure(QStringLiteral("请输入昵称"));

    const bool byPhone = isMobileNumber(account);
    if (!byPhone && !isEmailAddress(account))
        return DemoReply::failure(QStringLiteral("请输入正确的手机号或者邮箱！"));
    if (findUser(context, account))
        return DemoReply::failure(QStringLiteral("该账号已被注册"));

    // The code is taken and the account made together: two registrations of
    // one account (from two instances) make one, and a refused one keeps the code.
    DemoStore &store = context.store();
    const QString record = PasswordHash::make(PasswordHash::digestOf(password));
    if (record.isEmpty() || !store.transaction())
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    if (byPhone && !takeCode(context, account, kPurposeRegister, request.trimmed(QStringLiteral("capcha")))) {
        store.commit();
        return DemoReply::failure(QStringLiteral("验证码错误或已过期"));
    }
    const std::optional<qint64> id =
        store.insert(QStringLiteral("INSERT INTO users (account, password_hash, nick, user_iden, created_at)"
                                    " VALUES (?, ?, ?, '', ?) ON CONFLICT DO NOTHING"),
                     {account, record, nick, now()});
    if (!id) {
        store.rollback();
        return DemoReply::failure(findUser(context, account) ? QStringLiteral("该账号已被注册")
                                                             : QStringLiteral("服务器内部错误"));
    }
    if (!fillIdentities(store) || !store.commit())
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    const auto user = findUser(context, account);
    if (!user)
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    return loggedIn(context, *user, request.param(QStringLiteral("id")));
}

DemoReply resetPassword(const DemoRequest &request, DemoContext &context)
{
    const QString phone = request.trimmed(QStringLiteral("phone"));
    const QString password = request.param(QStringLiteral("password"));
    const QString code = request.trimmed(QStringLiteral("capcha"));
    if (code.isEmpty())
        return DemoReply::failure(QStringLiteral("请输入验证码"));
    if (password.isEmpty())
        return DemoReply::failure(QStringLiteral("请输入密码"));
    const auto user = findUser(context, phone);
    if (!isMobileNumber(phone) || !user)
        return DemoReply::failure(QStringLiteral("该手机号尚未注册"));
    // The code is taken and the password changed together.
    DemoStore &store = context.store();
    const QString record = PasswordHash::make(PasswordHash::digestOf(password));
    if (record.isEmpty() || !store.transaction())
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    if (!takeCode(context, phone, kPurposeFindPassword, code)) {
        store.commit();
        return DemoReply::failure(QStringLiteral("验证码错误或已过期"));
    }
    // A new password ends the sessions made with the old one.
    if (!store.exec(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"),
                    {record, user->value(QStringLiteral("id"))}) ||
        !sessions(context).passwordChanged(user->value(QStringLiteral("id")).toLongLong())) {
        store.rollback();
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    }
    if (!store.commit())
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    // Slowed by wrong logins before: the new password may be used at once.
    loginLimit(context).clearSubject(phone.toLower());
    return DemoReply::success(QJsonValue(), QStringLiteral("密码修改成功"));
}

} // namespace

DEMO_ROUTES(AccountRoutes)
{
    using Scheme = SignatureCheck::Scheme;
    router.setup(&setupTables);
    router.path(QStringLiteral("/mobile/login.do"), &login).mutating();
    // "ip" and the SMS code follow the signed text in the catalogue's own requests.
    router.path(QStringLiteral("/mobile/mobilecapcha.do"), &mobileCode)
        .mutating()
        .signedWith(Scheme::PrivateKey)
        .signatureRequired()
        .unsignedPieces({"ip"});
    router.path(QStringLiteral("/mobile/registerAndLogin.do"), &registerAndLogin)
        .mutating()
        .signedWith(Scheme::PrivateKey)
        .signatureRequired()
        .unsignedPieces({"ip", "capcha"});
    router.path(QStringLiteral("/mobile/getPwd.do"), &resetPassword)
        .mutating()
        .signedWith(Scheme::PrivateKey)
        .signatureRequired()
        .unsignedPieces({"ip", "capcha"});
}
