// The account (passport) service: login, SMS verification codes, registration and
// password reset, with users and codes kept in SQLite. Passwords are stored as the MD5
// digest the login sends; registration and reset send the typed password, which is
// digested here. The demo sends no SMS: every code is kDemoCode.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

constexpr const char *kSeedFile = "accounts.json";
constexpr const char *kDemoCode = "123456";
constexpr int kCodeValidMinutes = 5;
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
    return context.store().row(QStringLiteral("SELECT id, account, password_md5, nick, user_iden FROM users "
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

bool codeIsValid(DemoContext &context, const QString &phone, const char *purpose, const QString &code)
{
    const auto row =
        context.store().row(QStringLiteral("SELECT code, sent_at FROM sms_codes WHERE phone = ? AND purpose = ?"),
                            {phone, QString::fromLatin1(purpose)});
    return row && !code.isEmpty() && row->value(QStringLiteral("code")).toString() == code &&
        now() - row->value(QStringLiteral("sent_at")).toLongLong() <= kCodeValidMinutes * 60;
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

bool setupTables(DemoContext &context)
{
    DemoStore &store = context.store();
    const bool created = store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS users ("
                                                   " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                                   " account TEXT NOT NULL UNIQUE COLLATE NOCASE,"
                                                   " password_md5 TEXT NOT NULL,"
                                                   " nick TEXT NOT NULL,"
                                                   " user_iden TEXT NOT NULL,"
                                                   " kvuser TEXT NOT NULL DEFAULT '',"
                                                   " device_id TEXT NOT NULL DEFAULT '',"
                                                   " created_at INTEGER NOT NULL)")) &&
        store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sms_codes ("
                                  " phone TEXT NOT NULL, purpose TEXT NOT NULL, code TEXT NOT NULL,"
                                  " sent_at INTEGER NOT NULL, PRIMARY KEY (phone, purpose))")) &&
        store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sms_sends ("
                                  " phone TEXT NOT NULL, day TEXT NOT NULL, count INTEGER NOT NULL,"
                                  " PRIMARY KEY (phone, day))"));
    if (!created)
        return false;

    // Seed accounts from the data folder; accounts that exist keep their state.
    const QJsonArray seeds = context.data().array(QString::fromLatin1(kSeedFile));
    for (const QJsonValue &seedValue : seeds) {
        const QJsonObject seed = seedValue.toObject();
        const QString account = seed.value(QStringLiteral("account")).toString();
        const QString password = seed.value(QStringLiteral("password")).toString();
        if (account.isEmpty() || password.isEmpty()) {
            qWarning("%s: an account without \"account\" or \"password\" is skipped", kSeedFile);
            continue;
        }
        const QVariant id = seed.contains(QStringLiteral("userId"))
            ? QVariant(seed.value(QStringLiteral("userId")).toString().toLongLong())
            : QVariant();
        store.exec(QStringLiteral("INSERT OR IGNORE INTO users (id, account, password_md5, nick, user_iden, created_at)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, account, SignatureCheck::md5Hex(password), seed.value(QStringLiteral("nick")).toString(),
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
    const auto user = findUser(context, account);
    if (!user || user->value(QStringLiteral("password_md5")).toString().compare(passwordMd5, Qt::CaseInsensitive) != 0)
        return DemoReply::failure(QStringLiteral("账号或密码错误"));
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
            QStringLiteral("INSERT OR REPLACE INTO sms_codes (phone, purpose, code, sent_at) VALUES (?, ?, ?, ?)"),
            {phone, purpose, QString::fromLatin1(kDemoCode), now()});
    if (!stored)
        return DemoReply::failure(QStringLiteral("服务器内部错误"));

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
    if (!store.exec(QStringLiteral("INSERT INTO users (account, password_md5, nick, user_iden, created_at)"
                                   " VALUES (?, ?, ?, '', ?)"),
                    {account, SignatureCheck::md5Hex(password), nick, now()}))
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
    if (!context.store().exec(QStringLiteral("UPDATE users SET password_md5 = ?, kvuser = '' WHERE id = ?"),
                              {SignatureCheck::md5Hex(password), user->value(QStringLiteral("id"))}))
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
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
