// The account (passport) service: login, SMS verification codes, registration and
// password reset, with users and codes kept in SQLite. The login sends the password's
// MD5 digest; registration and reset send the typed password, which is digested here.
// Only a salted hash of the digest is stored (PasswordHash). Wrong logins and code
// requests are counted per account and per client address in a time window
// (--limit-window) and refused with a message once too many. The demo sends no SMS:
// every code is the one of --sms-code.
#include "AttemptLimit.h"
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "PasswordHash.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

constexpr const char *kSeedFile = "accounts.json";
constexpr int kCodeValidMinutes = 5;
constexpr int kWrongCodeTries = 5;        // wrong codes before the code is dropped
constexpr int kWrongLoginsPerAccount = 5; // in the limit window
constexpr int kWrongLoginsPerAddress = 20;
constexpr int kCodesPerAddress = 20;
const QString kWrongLoginAccount = QStringLiteral("login-account");
const QString kWrongLoginAddress = QStringLiteral("login-address");
const QString kCodeAddress = QStringLiteral("code-address");
constexpr int kNextGetTiming = 60;  // seconds before the client may ask again
constexpr int kDailyCodeLimit = 10; // codes per number and day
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

QString newToken()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

std::optional<QVariantMap> findUser(DemoContext &context, const QString &account)
{
    return context.store().row(QStringLiteral("SELECT id, account, password_hash, nick, user_iden FROM users "
                                              "WHERE account = ?"),
                               {account});
}

// Starts a new login session for the user and answers with its identifiers.
DemoReply loggedIn(DemoContext &context, const QVariantMap &user, const QString &deviceId)
{
    const QString token = newToken();
    if (!context.store().exec(QStringLiteral("UPDATE users SET kvuser = ?, device_id = ? WHERE id = ?"),
                              {token, deviceId, user.value(QStringLiteral("id"))}))
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    QJsonObject value;
    value.insert(QStringLiteral("userId"), user.value(QStringLiteral("id")).toString());
    value.insert(QStringLiteral("userIden"), user.value(QStringLiteral("user_iden")).toString());
    value.insert(QStringLiteral("userNick"), user.value(QStringLiteral("nick")).toString());
    value.insert(QStringLiteral("kvuser"), token);
    return DemoReply::success(value);
}

AttemptLimit limits(DemoContext &context)
{
    return AttemptLimit(context.store(), context.config().accountLimitWindowSecs);
}

// "N分钟" for a number of seconds, rounded up.
QString minutesText(int seconds)
{
    return QStringLiteral("%1分钟").arg(std::max(1, (seconds + 59) / 60));
}

// A code is good once: right text, in time. Each wrong one counts, and after
// kWrongCodeTries the code is dropped, so codes cannot be guessed in a row.
bool codeIsValid(DemoContext &context, const QString &phone, const char *purpose, const QString &code)
{
    const QString kind = QString::fromLatin1(purpose);
    const auto row = context.store().row(
        QStringLiteral("SELECT code, sent_at, tries FROM sms_codes WHERE phone = ? AND purpose = ?"), {phone, kind});
    if (!row)
        return false;
    if (!code.isEmpty() && row->value(QStringLiteral("code")).toString() == code &&
        now() - row->value(QStringLiteral("sent_at")).toLongLong() <= kCodeValidMinutes * 60)
        return true;
    if (row->value(QStringLiteral("tries")).toInt() + 1 >= kWrongCodeTries)
        context.store().exec(QStringLiteral("DELETE FROM sms_codes WHERE phone = ? AND purpose = ?"), {phone, kind});
    else
        context.store().exec(QStringLiteral("UPDATE sms_codes SET tries = tries + 1 WHERE phone = ? AND purpose = ?"),
                             {phone, kind});
    return false;
}

// Accounts get an identity code made from their number unless the seed gives one.
void fillIdentities(DemoStore &store)
{
    store.exec(QStringLiteral("UPDATE users SET user_iden = 'LM' || printf('%08d', id) WHERE user_iden = ''"));
}

void consumeCode(DemoContext &context, const QString &phone, const char *purpose)
{
    context.store().exec(QStringLiteral("DELETE FROM sms_codes WHERE phone = ? AND purpose = ?"),
                         {phone, QString::fromLatin1(purpose)});
}

QStringList columnsOf(DemoStore &store, const QString &table)
{
    QStringList names;
    for (const QVariantMap &column : store.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        names << column.value(QStringLiteral("name")).toString();
    return names;
}

// Databases of earlier versions kept the client's MD5 digest itself; each is
// replaced by a salted hash of it and the old column goes.
bool migrateDigests(DemoStore &store)
{
    const QStringList columns = columnsOf(store, QStringLiteral("users"));
    if (!columns.contains(QStringLiteral("password_md5")))
        return true;
    if (!columns.contains(QStringLiteral("password_hash")) &&
        !store.exec(QStringLiteral("ALTER TABLE users ADD COLUMN password_hash TEXT NOT NULL DEFAULT ''")))
        return false;
    if (!store.transaction())
        return false;
    for (const QVariantMap &user :
         store.rows(QStringLiteral("SELECT id, password_md5 FROM users WHERE password_md5 != ''"))) {
        if (!store.exec(QStringLiteral("UPDATE users SET password_hash = ?, password_md5 = '' WHERE id = ?"),
                        {PasswordHash::make(user.value(QStringLiteral("password_md5")).toString()),
                         user.value(QStringLiteral("id"))})) {
            store.rollback();
            return false;
        }
    }
    if (!store.commit())
        return false;
    // Older SQLite cannot drop a column; the emptied one then stays.
    store.exec(QStringLiteral("ALTER TABLE users DROP COLUMN password_md5"));
    return true;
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

bool setupTables(DemoContext &context)
{
    DemoStore &store = context.store();
    const bool created = store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS users ("
                                                   " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                                   " account TEXT NOT NULL UNIQUE COLLATE NOCASE,"
                                                   " password_hash TEXT NOT NULL,"
                                                   " nick TEXT NOT NULL,"
                                                   " user_iden TEXT NOT NULL,"
                                                   " kvuser TEXT NOT NULL DEFAULT '',"
                                                   " device_id TEXT NOT NULL DEFAULT '',"
                                                   " created_at INTEGER NOT NULL)")) &&
        migrateDigests(store) &&
        store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sms_codes ("
                                  " phone TEXT NOT NULL, purpose TEXT NOT NULL, code TEXT NOT NULL,"
                                  " sent_at INTEGER NOT NULL, tries INTEGER NOT NULL DEFAULT 0,"
                                  " PRIMARY KEY (phone, purpose))")) &&
        (columnsOf(store, QStringLiteral("sms_codes")).contains(QStringLiteral("tries")) ||
         store.exec(QStringLiteral("ALTER TABLE sms_codes ADD COLUMN tries INTEGER NOT NULL DEFAULT 0"))) &&
        store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sms_sends ("
                                  " phone TEXT NOT NULL, day TEXT NOT NULL, count INTEGER NOT NULL,"
                                  " PRIMARY KEY (phone, day))")) &&
        AttemptLimit::setup(store);
    if (!created)
        return false;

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
        const QVariant id = seed.contains(QStringLiteral("userId"))
            ? QVariant(seed.value(QStringLiteral("userId")).toString().toLongLong())
            : QVariant();
        store.exec(
            QStringLiteral("INSERT OR IGNORE INTO users (id, account, password_hash, nick, user_iden, created_at)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            {id, account, hash, seed.value(QStringLiteral("nick")).toString(),
             seed.value(QStringLiteral("userIden")).toString(), now()});
    }
    fillIdentities(store);
    return true;
}

DemoReply login(const DemoRequest &request, DemoContext &context)
{
    const QString account = request.trimmed(QStringLiteral("email"));
    const QString passwordMd5 = request.trimmed(QStringLiteral("password"));
    if (account.isEmpty() || passwordMd5.isEmpty())
        return DemoReply::failure(QStringLiteral("请输入账号和密码"));
    const AttemptLimit limit = limits(context);
    const qint64 at = now();
    const QString subject = account.toLower();
    const QString address = request.clientAddress();
    const int waitAccount = limit.count(kWrongLoginAccount, subject, at) >= kWrongLoginsPerAccount
        ? limit.secondsUntilFree(kWrongLoginAccount, subject, at)
        : 0;
    const int waitAddress = limit.count(kWrongLoginAddress, address, at) >= kWrongLoginsPerAddress
        ? limit.secondsUntilFree(kWrongLoginAddress, address, at)
        : 0;
    if (waitAccount > 0 || waitAddress > 0)
        return DemoReply::failure(
            QStringLiteral("登录失败次数过多，请%1后再试").arg(minutesText(std::max(waitAccount, waitAddress))));

    const auto user = findUser(context, account);
    if (!user || !PasswordHash::matches(user->value(QStringLiteral("password_hash")).toString(), passwordMd5)) {
        AttemptLimit writer = limits(context);
        writer.record(kWrongLoginAccount, subject, at);
        writer.record(kWrongLoginAddress, address, at);
        return DemoReply::failure(QStringLiteral("账号或密码错误"));
    }
    limits(context).clear(kWrongLoginAccount, subject);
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

    // One code per number and purpose until the wait it was sent with has passed, and a
    // limited number per client address in the limit window.
    const qint64 at = now();
    const QVariant lastSent = context.store().scalar(
        QStringLiteral("SELECT sent_at FROM sms_codes WHERE phone = ? AND purpose = ?"), {phone, purpose});
    if (!lastSent.isNull() && at - lastSent.toLongLong() < kNextGetTiming)
        return DemoReply::failure(
            QStringLiteral("验证码已发送，请%1秒后再获取").arg(kNextGetTiming - (at - lastSent.toLongLong())));
    AttemptLimit limit = limits(context);
    if (limit.count(kCodeAddress, request.clientAddress(), at) >= kCodesPerAddress)
        return DemoReply::failure(
            QStringLiteral("获取验证码过于频繁，请%1后再试")
                .arg(minutesText(limit.secondsUntilFree(kCodeAddress, request.clientAddress(), at))));

    DemoStore &store = context.store();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const int sent =
        store.scalar(QStringLiteral("SELECT count FROM sms_sends WHERE phone = ? AND day = ?"), {phone, today}).toInt();
    if (sent >= kDailyCodeLimit)
        return DemoReply::failure(QStringLiteral("今日获取验证码次数已达上限，请明天再试"));
    const bool stored = store.exec(QStringLiteral("INSERT INTO sms_sends (phone, day, count) VALUES (?, ?, 1)"
                                                  " ON CONFLICT (phone, day) DO UPDATE SET count = count + 1"),
                                   {phone, today}) &&
        store.exec(
            QStringLiteral(
                "INSERT OR REPLACE INTO sms_codes (phone, purpose, code, sent_at, tries) VALUES (?, ?, ?, ?, 0)"),
            {phone, purpose, context.config().smsCode, at});
    if (!stored)
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    limit.record(kCodeAddress, request.clientAddress(), at);

    QJsonObject code;
    code.insert(QStringLiteral("leftTimes"), kDailyCodeLimit - sent - 1);
    code.insert(QStringLiteral("nextGetTiming"), kNextGetTiming);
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
    if (byPhone && !codeIsValid(context, account, kPurposeRegister, request.trimmed(QStringLiteral("capcha"))))
        return DemoReply::failure(QStringLiteral("验证码错误或已过期"));

    DemoStore &store = context.store();
    if (!store.exec(QStringLiteral("INSERT INTO users (account, password_hash, nick, user_iden, created_at)"
                                   " VALUES (?, ?, ?, '', ?)"),
                    {account, PasswordHash::make(PasswordHash::digestOf(password)), nick, now()}))
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    fillIdentities(store);
    if (byPhone)
        consumeCode(context, account, kPurposeRegister);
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
    if (!codeIsValid(context, phone, kPurposeFindPassword, code))
        return DemoReply::failure(QStringLiteral("验证码错误或已过期"));
    // A new password ends the sessions made with the old one.
    if (!context.store().exec(
            QStringLiteral("UPDATE users SET password_hash = ?, kvuser = '' WHERE id = ?"),
            {PasswordHash::make(PasswordHash::digestOf(password)), user->value(QStringLiteral("id"))}))
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    // Locked out by wrong logins before: the new password may be used at once.
    limits(context).clear(kWrongLoginAccount, phone.toLower());
    consumeCode(context, phone, kPurposeFindPassword);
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
