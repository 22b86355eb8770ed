// The staff desk on the demo platform (/staff/): accounts made on the command
// line with a one-time password changed at the first login, sessions in an
// HttpOnly, SameSite=Strict cookie that end after eight hours and at logout,
// a form token on every post, each area open to its roles only, login limits
// as customers have them. Every action of the desk reaches the customers'
// operations (an answer in the thread under the staff nick, hidden posts gone,
// a booking's status and note in the history, a membership decided, an offer
// with its re-encoded picture in the offer list), is written to the audit log
// the manager reads, and shows typed text escaped. Every refusal (no session,
// a session that ran out, the wrong role, a missing or wrong form token, a
// picture too large or not a picture) says why in Chinese, or as status 0 and
// "msg" to a caller that takes JSON, and changes nothing in the database.
#include "StaffDeskClient.h"

#include "support/DemoDatabase.h"
#include "support/DemoProcess.h"
#include "support/JsonCorpus.h"
#include "support/TestRegistry.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Drives a running demo platform end to end. initTestCase starts the platform with its own SQLite
// file, makes an advisor, an editor and a manager through the platform's command line, and seeds a
// booking, two membership applications, an old question, an offer and an article. Each test then
// acts on the staff desk through StaffDeskClient and checks the outcome through the customers'
// api.php JSON, through direct SQL on the same file, or both. Refusal tests compare a snapshot of
// the whole database from state() before and after. All tests share the logins and ids made in
// initTestCase, and the database keeps each test's changes for the next; kPassword is the password
// every prepared account has after its first-login change.
const QString kPassword = QStringLiteral("desk-password-42");
// The texts of the three refusals below are compared with the page text and with the JSON "msg",
// so they must match the platform's wording exactly.
const QString kNoSession = QStringLiteral("请先登录，或登录已过期，请重新登录");
const QString kWrongRole = QStringLiteral("您的角色无权使用此功能");
const QString kStaleForm = QStringLiteral("表单已失效，请刷新页面后重试");
// 28800 seconds; sessionCookie expects this value as the cookie's Max-Age, and initTestCase moves
// a session back by one second more than this to make it expired.
constexpr qint64 kEightHours = 8 * 3600;

// The two values a desk session needs: the session cookie, and the form token read from a page
// fetched with that cookie. A post succeeds only when both come from the same session.
struct Login
{
    // The value of the lumenar_staff cookie; initTestCase checks it is 64 characters.
    QString cookie;
    // The form token, also 64 characters, bound to the session of the cookie it was read with.
    QString csrf;
};

// Each row of refusals() spoils one credential of an otherwise valid post; the switch in
// refusals() maps each value to the status and message it expects.
enum class Credential {
    None,
    // A second session of the advisor, shifted back in the database so it has run out.
    Expired,
    // A valid session and token of a role the action does not allow.
    WrongRole,
    NoToken,
    WrongToken,
    // A real token that belongs to a different session than the cookie.
    OtherSessionsToken,
};

// Encodes a solid image of the given size as PNG bytes in memory. With alpha the fill has alpha
// 128 on ARGB32; without it the image is opaque RGB32.
QByteArray png(int width, int height, bool alpha = true)
{
    // The format decides whether an alpha channel is stored, so alpha=false gives a PNG with no
    // transparency.
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? QColor(31, 78, 140, 128) : QColor(31, 78, 140));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The buffer writes straight into bytes, so after save the array holds the whole file.
    image.save(&buffer, "PNG");
    return bytes;
}

// Hex SHA-256 of the token's Latin-1 bytes: 64 lowercase hex digits. initTestCase uses it to find
// the staff_sessions row of a cookie, since that table is searched by token_hash and not by the
// cookie itself.
QString sha256(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
}

} // namespace

// Needed so Credential can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Credential)

class TestStaffDeskRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The platform under test; its origin() is the base URL every client here uses, and
    // cleanupTestCase destroys it.
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<StaffDeskClient> m_desk;
    // Used only by api() and sessionCookie for requests that go through neither the desk client
    // nor its cookies.
    QNetworkAccessManager m_network;
    Login m_advisor;
    Login m_editor;
    Login m_manager;
    // Set in initTestCase after the advisor's password change, from a separate login, so making it
    // expired leaves m_advisor's session valid.
    Login m_expired; // an advisor's session past its eight hours
    // These ids stay 0 until initTestCase fills them from the platform's answers or the database;
    // the refusal rows build their paths from them.
    qint64 m_bookingId = 0;
    qint64 m_answerId = 0;
    qint64 m_offerId = 0;
    qint64 m_articleId = 0;
    // The device id given to the booking; actionsReachCustomers reads the booking history of this
    // same device.
    const QString m_uuid = QStringLiteral("staffdesk-device-0001");

    // The database file lives in the temporary directory, so each run starts from an empty file.
    QString dbFile() const { return m_dir.filePath(QStringLiteral("staff.sqlite")); }

    // Runs a statement on the platform's database.
    bool sql(const QString &statement, const QVariantList &values = {})
    {
        // Stays false if the database does not open, so the QVERIFY around each call fails instead
        // of going on with unseeded data.
        bool done = false;
        {
            // A named connection of its own, opened and removed on every call. The inner scopes
            // make the query and the QSqlDatabase handle go away before removeDatabase, which Qt
            // needs to drop the connection cleanly.
            QSqlDatabase db = DemoDatabase::add(QStringLiteral("staff-sql"), dbFile());
            if (db.open()) {
                {
                    QSqlQuery query(db);
                    query.prepare(statement);
                    // Values bind positionally, in order, to the ? placeholders of the statement.
                    for (const QVariant &value : values)
                        query.addBindValue(value);
                    done = query.exec();
                    if (!done)
                        qWarning("%s", qPrintable(query.lastError().text()));
                }
                db.close();
            }
        }
        // Removing the name lets the next call add the same connection name again.
        QSqlDatabase::removeDatabase(QStringLiteral("staff-sql"));
        return done;
    }

    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // finds no row; callers turn that into 0 with toLongLong and catch it with a > 0 check.
    QVariant scalar(const QString &statement, const QVariantList &values = {})
    {
        QVariant value;
        {
            // A different connection name from sql(), so the two helpers never reuse each other's
            // connection.
            QSqlDatabase db = DemoDatabase::add(QStringLiteral("staff-scalar"), dbFile());
            if (db.open()) {
                {
                    QSqlQuery query(db);
                    query.prepare(statement);
                    for (const QVariant &v : values)
                        query.addBindValue(v);
                    if (query.exec() && query.next())
                        value = query.value(0);
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("staff-scalar"));
        return value;
    }

    // The platform's command line on the test's database.
    struct Run
    {
        // Filled from the finished process; out and err are decoded as UTF-8 so Chinese nicknames
        // compare as text.
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Runs the platform binary as "staff --db <database> ..." followed by the given arguments,
    // against the database the running platform uses, and waits for it to end.
    Run command(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(LUMENAR_DEMO_BINARY),
                      QStringList{QStringLiteral("staff"), QStringLiteral("--db"), DemoProcess::databaseFor(dbFile())} +
                          arguments);
        // The wait is bounded by the platform's start timeout; the exit code and output are read
        // afterwards either way.
        process.waitForFinished(DemoProcess::kStartTimeoutMs);
        return Run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
    }

    // Adds an account with the command line and returns the one-time password it prints. When no
    // such line is printed, captured(1) is empty, so a failed add shows up as an empty password.
    QString addStaff(const QString &name, const QString &role, const QString &nick = QString())
    {
        QStringList arguments{QStringLiteral("add"), name, QStringLiteral("--role"), role};
        if (!nick.isEmpty())
            arguments << QStringLiteral("--nick") << nick;
        const Run run = command(arguments);
        // For an output line "one-time password: Ab28Hc60Qx94Kx45" followed by a newline, the
        // capture is "Ab28Hc60Qx94Kx45"; \S+ stops at the first space or line end.
        static const QRegularExpression line(QStringLiteral("one-time password: (\\S+)\\n"));
        return line.match(run.out).captured(1);
    }

    // Logs in with the one-time password and sets kPassword.
    Login ready(const QString &name, const QString &role, const QString &nick = QString())
    {
        const QString oneTime = addStaff(name, role, nick);
        // The cookie of the first session; oneTimePassword shows this session ends once the
        // password is changed.
        const QString first = m_desk->logIn(name, oneTime).cookie("lumenar_staff");
        const QString csrf = m_desk->get(QStringLiteral("/staff/password"), first).csrf();
        const StaffDeskClient::Answer changed = m_desk->post(QStringLiteral("/staff/password"), first, csrf,
                                                             {{QStringLiteral("current"), oneTime},
                                                              {QStringLiteral("password"), kPassword},
                                                              {QStringLiteral("again"), kPassword}});
        // A new cookie, not the first one, which stops working after the change.
        const QString cookie = changed.cookie("lumenar_staff");
        // The form token is read again because tokens belong to sessions, and the one from the
        // password page belongs to the ended session.
        return Login{cookie, m_desk->get(QStringLiteral("/staff/"), cookie).csrf()};
    }

    // GETs api.php on the platform with the query and parses the reply as a JSON object. The query
    // must already be percent-encoded, because fromEncoded takes the URL as it is.
    QJsonObject api(const QString &query)
    {
        QNetworkRequest request(
            QUrl::fromEncoded((m_platform->origin() + QStringLiteral("/api.php?") + query).toUtf8()));
        // The same query is asked before and after a desk action, so a cached reply would hide the
        // change.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        std::unique_ptr<QNetworkReply> reply(m_network.get(request));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        // A reply that has not finished in kWaitMs is read as it is; an empty or partial body
        // parses to an empty object, and the caller's comparisons fail.
        if (!reply->isFinished())
            done.wait(StaffDeskClient::kWaitMs);
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // The "value" object of a question's qa_info reply, which holds answerlist and reply_total.
    QJsonObject thread(const QString &questionId)
    {
        return api(QStringLiteral("datatype=json&m=ask&a=qa_info&questionid=%1").arg(questionId))
            .value(QLatin1String("value"))
            .toObject();
    }

    // The "value" array of the offer list, current offers or expired ones by isexpired=0 or 1.
    QJsonArray offers(bool expired)
    {
        return api(QStringLiteral("datatype=json&m=app_promotion&a=get_image&vantaid=1024&version=2.0&page=1&count=20"
                                  "&share=new&isexpired=%1")
                       .arg(expired ? 1 : 0))
            .value(QLatin1String("value"))
            .toArray();
    }

    QStringList state() const { return DemoDatabase::rows(dbFile()); }

    // Any role other than advisor or editor gives the manager's login, so a misspelled role acts
    // as the manager.
    const Login &loginFor(const QString &role) const
    {
        return role == QLatin1String("advisor") ? m_advisor : role == QLatin1String("editor") ? m_editor : m_manager;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Everything below needs the platform running, so this member is set first.
        m_platform = std::make_unique<DemoProcess>();
        // Long waits after wrong logins: the limit test must not race the clock.
        QVERIFY(m_platform->start({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                   DemoProcess::sampleDataDir(), QStringLiteral("--db"), dbFile(),
                                   QStringLiteral("--login-delay"), QStringLiteral("600")}));
        // The desk client keeps no login; each call passes the cookie and token itself.
        m_desk = std::make_unique<StaffDeskClient>(m_platform->origin());
        m_advisor = ready(QStringLiteral("ana"), QStringLiteral("advisor"), QStringLiteral("顾问小安"));
        m_editor = ready(QStringLiteral("eddie"), QStringLiteral("editor"));
        m_manager = ready(QStringLiteral("mia"), QStringLiteral("manager"), QStringLiteral("店长米娅"));
        // Cookies and tokens of a failed login or password change would be empty; the length check
        // stops the run here rather than in every later test.
        for (const Login *login : {&m_advisor, &m_editor, &m_manager}) {
            QCOMPARE(login->cookie.size(), 64);
            QCOMPARE(login->csrf.size(), 64);
        }
        // A second advisor session, eight hours and a second old.
        const QString expired = m_desk->logIn(QStringLiteral("ana"), kPassword).cookie("lumenar_staff");
        m_expired = Login{expired, m_desk->get(QStringLiteral("/staff/"), expired).csrf()};
        // Both timestamps move back by 28801 seconds, so the session looks eight hours and one
        // second old and the platform must treat it as expired. The row is found by the hash of
        // the cookie.
        QVERIFY(sql(QStringLiteral("UPDATE staff_sessions SET created_at = created_at - ?, expires_at = expires_at - ?"
                                   " WHERE token_hash = ?"),
                    {kEightHours + 1, kEightHours + 1, sha256(expired)}));

        // A booking of a device, a waiting application, an answer to hide and a staff offer.
        const QString time = QDateTime::currentDateTime().addDays(3).toString(QStringLiteral("yyyy-MM-dd 10:00"));
        // A booking made as a customer would make it, for store 1101 three days ahead at 10:00.
        // The name and time go through toPercentEncoding because api() takes the query already
        // encoded.
        const QJsonObject booked =
            api(QStringLiteral("datatype=json&m=app_reserve&a=save&vantaid=1024&name=%1&telephone=13800138000"
                               "&count=2&remark=&time=%2&shopid=1101&uuid=%3")
                    .arg(QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("王先生"))),
                         QString::fromUtf8(QUrl::toPercentEncoding(time)), m_uuid));
        // The id comes back as a JSON string, hence toString before toLongLong; a missing id gives
        // 0 and fails the check below.
        m_bookingId =
            booked.value(QLatin1String("value")).toObject().value(QLatin1String("id")).toString().toLongLong();
        QVERIFY(m_bookingId > 0);
        // Two applications written straight into the table for the approve and reject steps and
        // the refusal rows; user 10001 is approved later and 20001 rejected.
        QVERIFY(sql(QStringLiteral("INSERT INTO vip_members (user_id, status, name, phone, remark, applied_at)"
                                   " VALUES (10001, 2, '张三', '13800138000', '', 1700000000),"
                                   " (20001, 3, '李四', '13900000001', '', 1700000001)")));
        // asked_at 1000000000 is far older than the sample questions answered during the run, so
        // actionsReachCustomers can check that an unanswered question is listed first no matter
        // its age.
        QVERIFY(sql(QStringLiteral("INSERT INTO ask_questions (question, usernick, asked_at)"
                                   " VALUES ('很早以前的问题', '老客户', 1000000000)")));
        // The earliest answer of sample question 3023, hidden later in actionsReachCustomers and
        // used by the "hide answer" refusal rows.
        m_answerId = scalar(QStringLiteral("SELECT MIN(id) FROM ask_answers WHERE question_id = 3023")).toLongLong();
        QVERIFY(m_answerId > 0);
        // An offer with no picture, made through the desk as the editor; its id is what the "edit
        // offer", "expire offer" and pictures() paths use.
        const StaffDeskClient::Answer created =
            m_desk->post(QStringLiteral("/staff/offers/new"), m_editor.cookie, m_editor.csrf,
                         {{QStringLiteral("title"), QStringLiteral("冬季保养特惠")},
                          {QStringLiteral("content"), QStringLiteral("到店保养享八折")}});
        QCOMPARE(created.status, 303);
        // Taken as the largest id of the table just after the insert, as nothing else adds offers
        // meanwhile.
        m_offerId = scalar(QStringLiteral("SELECT MAX(id) FROM staff_offers")).toLongLong();
        QVERIFY(m_offerId > 0);
        // An article in category 111 so the article refusal rows have a record to edit or end.
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/articles/new"), m_editor.cookie, m_editor.csrf,
                            {{QStringLiteral("category"), QStringLiteral("111")},
                             {QStringLiteral("title"), QStringLiteral("门店营业时间调整")},
                             {QStringLiteral("summary"), QStringLiteral("春节期间营业时间")},
                             {QStringLiteral("content"), QStringLiteral("各门店春节期间照常营业。")}})
                     .status,
                 303);
        m_articleId = scalar(QStringLiteral("SELECT MAX(id) FROM staff_articles")).toLongLong();
        QVERIFY(m_articleId > 0);
    }

    // Destroys the DemoProcess before the temporary directory holding its database goes away.
    void cleanupTestCase() { m_platform.reset(); }

    // Every post of the desk, refused for each missing credential; the
    // database is the same afterwards, and a JSON caller gets the envelope.
    void refusals_data()
    {
        // Runs before refusals() and after initTestCase, so m_answerId, m_bookingId, m_offerId and
        // m_articleId already hold real ids when paths are built here.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("wrongRole");
        QTest::addColumn<Credential>("credential");
        struct Action
        {
            const char *name;
            QString path;
            // A role that may not take this action; rows with Credential::WrongRole log in with
            // it.
            const char *wrongRole;
        };
        // Thirteen actions, each with six credentials below, give 78 rows named like "approve,
        // wrong role".
        const QList<Action> actions{
            {"answer", QStringLiteral("/staff/questions/3024/answer"), "editor"},
            {"hide question", QStringLiteral("/staff/questions/3024/hide"), "editor"},
            {"hide answer", QStringLiteral("/staff/answers/%1/hide").arg(m_answerId), "editor"},
            {"booking", QStringLiteral("/staff/bookings/%1").arg(m_bookingId), "editor"},
            {"approve", QStringLiteral("/staff/members/10001/approve"), "advisor"},
            {"reject", QStringLiteral("/staff/members/10001/reject"), "editor"},
            {"new offer", QStringLiteral("/staff/offers/new"), "advisor"},
            {"edit offer", QStringLiteral("/staff/offers/%1").arg(m_offerId), "advisor"},
            {"expire offer", QStringLiteral("/staff/offers/%1/expire").arg(m_offerId), "advisor"},
            {"new article", QStringLiteral("/staff/articles/new"), "advisor"},
            {"edit article", QStringLiteral("/staff/articles/%1").arg(m_articleId), "advisor"},
            {"expire article", QStringLiteral("/staff/articles/%1/expire").arg(m_articleId), "advisor"},
            {"new account", QStringLiteral("/staff/accounts"), "editor"},
        };
        // Each credential spoils one thing of an otherwise valid post.
        const QList<QPair<const char *, Credential>> credentials{
            {"no session", Credential::None},
            {"expired session", Credential::Expired},
            {"wrong role", Credential::WrongRole},
            {"no form token", Credential::NoToken},
            {"wrong form token", Credential::WrongToken},
            {"another session's token", Credential::OtherSessionsToken},
        };
        for (const Action &action : actions)
            for (const auto &[label, credential] : credentials)
                QTest::addRow("%s, %s", action.name, label)
                    << action.path << QString::fromLatin1(action.wrongRole) << credential;
    }

    // Posts once as a form and once asking for JSON with the same spoiled credential, then checks
    // the database rows are the same as before.
    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QString, wrongRole);
        QFETCH(Credential, credential);
        // Fields that would be taken with the right credentials.
        const StaffDeskClient::Fields fields{
            {QStringLiteral("answer"), QStringLiteral("拒绝时不应保存")},
            {QStringLiteral("status"), QStringLiteral("已取消")},
            {QStringLiteral("note"), QStringLiteral("拒绝时不应保存")},
            {QStringLiteral("cardname"), QStringLiteral("金卡")},
            {QStringLiteral("cardnum"), QStringLiteral("X-1")},
            {QStringLiteral("reason"), QStringLiteral("拒绝时不应保存")},
            {QStringLiteral("title"), QStringLiteral("拒绝时不应保存")},
            {QStringLiteral("content"), QStringLiteral("拒绝时不应保存")},
            {QStringLiteral("name"), QStringLiteral("intruder")},
            {QStringLiteral("role"), QStringLiteral("manager")},
        };
        // The role that may act, when the credential is about the session or the token.
        const QString rightRole = path.contains(QLatin1String("/offers")) || path.contains(QLatin1String("/articles"))
            ? QStringLiteral("editor")
            : path.contains(QLatin1String("/members")) || path.contains(QLatin1String("/accounts"))
            ? QStringLiteral("manager")
            : QStringLiteral("advisor");
        QString cookie = loginFor(rightRole).cookie;
        QString csrf = loginFor(rightRole).csrf;
        // The defaults are those of the three token cases, which keep a valid session and fall
        // through without setting them.
        int status = 403;
        QString message = kStaleForm;
        switch (credential) {
        case Credential::None:
            // An empty cookie sends no session at all, so the platform answers 401.
            cookie.clear();
            status = 401;
            message = kNoSession;
            break;
        case Credential::Expired:
            // The expired session's own token is used, so only its age can be the reason for the
            // refusal.
            cookie = m_expired.cookie;
            csrf = m_expired.csrf;
            status = 401;
            message = kNoSession;
            break;
        case Credential::WrongRole:
            cookie = loginFor(wrongRole).cookie;
            csrf = loginFor(wrongRole).csrf;
            // The status stays 403; only the message differs from the token cases.
            message = kWrongRole;
            break;
        case Credential::NoToken: csrf = QString(); break;
        // Same length as a real token but matching no session.
        case Credential::WrongToken: csrf = QString(64, QLatin1Char('0')); break;
        case Credential::OtherSessionsToken:
            // A token of another session: the manager's unless the right role is the manager, then
            // the advisor's, so it never belongs to the cookie's own session.
            csrf = (rightRole == QLatin1String("manager") ? m_advisor : m_manager).csrf;
            break;
        }
        // A snapshot of every row, compared with the state after both posts.
        const QStringList before = state();
        const StaffDeskClient::Answer page = m_desk->post(path, cookie, csrf, fields);
        QCOMPARE(page.status, status);
        QVERIFY(page.contentType.startsWith("text/html"));
        QVERIFY2(page.text().contains(message), qPrintable(page.text()));
        // The same request asking for application/json must refuse with the same status, and its
        // body must be an envelope with status 0 and "msg" holding the same message as the page.
        const StaffDeskClient::Answer json = m_desk->post(path, cookie, csrf, fields, "application/json");
        QCOMPARE(json.status, status);
        const QJsonObject envelope = QJsonDocument::fromJson(json.body).object();
        // toInt(-1) makes a missing or non-number "status" fail the comparison, since it would
        // read as -1 and not 0.
        QCOMPARE(envelope.value(QLatin1String("status")).toInt(-1), 0);
        QCOMPARE(envelope.value(QLatin1String("msg")).toString(), message);
        QCOMPARE(state(), before);
    }

    // Pages: no session, a session that ran out, the wrong role.
    void pageRefusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("cookie");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("questions, no session") << "/staff/questions" << QString() << 401 << kNoSession;
        QTest::newRow("bookings, expired") << "/staff/bookings" << m_expired.cookie << 401 << kNoSession;
        QTest::newRow("questions, editor") << "/staff/questions" << m_editor.cookie << 403 << kWrongRole;
        QTest::newRow("thread, editor") << "/staff/questions/3024" << m_editor.cookie << 403 << kWrongRole;
        QTest::newRow("bookings, editor") << "/staff/bookings" << m_editor.cookie << 403 << kWrongRole;
        QTest::newRow("members, advisor") << "/staff/members" << m_advisor.cookie << 403 << kWrongRole;
        QTest::newRow("offers, advisor") << "/staff/offers" << m_advisor.cookie << 403 << kWrongRole;
        QTest::newRow("articles, advisor") << "/staff/articles" << m_advisor.cookie << 403 << kWrongRole;
        QTest::newRow("new article, advisor") << "/staff/articles/new" << m_advisor.cookie << 403 << kWrongRole;
        QTest::newRow("accounts, editor") << "/staff/accounts" << m_editor.cookie << 403 << kWrongRole;
        QTest::newRow("audit, advisor") << "/staff/audit" << m_advisor.cookie << 403 << kWrongRole;
        QTest::newRow("audit, editor") << "/staff/audit" << m_editor.cookie << 403 << kWrongRole;
        // A forged cookie has the 64-character length of real cookies, so this row is refused for
        // an unknown session rather than for a malformed value.
        QTest::newRow("audit, forged cookie") << "/staff/audit" << QString(64, QLatin1Char('a')) << 401 << kNoSession;
    }

    // Checks that a GET of each page is refused with the given status and message. The logout link
    // is expected only on 403 pages, where a session exists but lacks the role; 401 pages have no
    // session to end.
    void pageRefusals()
    {
        QFETCH(QString, path);
        QFETCH(QString, cookie);
        QFETCH(int, status);
        QFETCH(QString, message);
        const StaffDeskClient::Answer page = m_desk->get(path, cookie);
        QCOMPARE(page.status, status);
        QVERIFY2(page.text().contains(message), qPrintable(page.text()));
        QCOMPARE(page.text().contains(QLatin1String("/staff/logout")), status == 403);
    }

    // Each role's menu lists its areas only.
    void menus_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        // all.mid(0, 2) is questions and bookings; all.mid(2) is the other five; all.mid(3, 2) is
        // offers and articles.
        const QStringList all{QStringLiteral("/staff/questions"), QStringLiteral("/staff/bookings"),
                              QStringLiteral("/staff/members"),   QStringLiteral("/staff/offers"),
                              QStringLiteral("/staff/articles"),  QStringLiteral("/staff/accounts"),
                              QStringLiteral("/staff/audit")};
        QTest::newRow("advisor") << "advisor" << all.mid(0, 2) << all.mid(2);
        // The editor must not see indices 0, 1, 2, 5 and 6: questions, bookings, members, accounts
        // and audit.
        QTest::newRow("editor") << "editor" << all.mid(3, 2)
                                << QStringList{all.at(0), all.at(1), all.at(2), all.at(5), all.at(6)};
        // The manager sees all seven links and nothing is absent.
        QTest::newRow("manager") << "manager" << all << QStringList();
    }

    void menus()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        const StaffDeskClient::Answer home = m_desk->get(QStringLiteral("/staff/"), loginFor(role).cookie);
        QCOMPARE(home.status, 200);
        for (const QString &path : shown) {
            // Matches the exact href attribute, so the manager-only "/staff/audit" link is not
            // matched by some longer path.
            QVERIFY2(home.text().contains(QStringLiteral("href=\"%1\"").arg(path)), qPrintable(path));
            QCOMPARE(m_desk->get(path, loginFor(role).cookie).status, 200);
        }
        for (const QString &path : absent)
            QVERIFY2(!home.text().contains(QStringLiteral("href=\"%1\"").arg(path)), qPrintable(path));
    }

    // A new account: the one-time password opens nothing but the password
    // page; the new password ends that session and the one-time one.
    void oneTimePassword()
    {
        // The one-time password from the command line must be 16 characters.
        const QString oneTime = addStaff(QStringLiteral("olga"), QStringLiteral("advisor"));
        QCOMPARE(oneTime.size(), 16);
        const StaffDeskClient::Answer login = m_desk->logIn(QStringLiteral("olga"), oneTime);
        QCOMPARE(login.status, 303);
        // A login with a one-time password redirects to the password page rather than home.
        QCOMPARE(login.location, QByteArray("/staff/password"));
        const QString first = login.cookie("lumenar_staff");
        // Any other page is redirected to the password page while the password is unchanged.
        const StaffDeskClient::Answer questions = m_desk->get(QStringLiteral("/staff/questions"), first);
        QCOMPARE(questions.status, 303);
        QCOMPARE(questions.location, QByteArray("/staff/password"));
        const QString csrf = m_desk->get(QStringLiteral("/staff/password"), first).csrf();
        QVERIFY(!csrf.isEmpty());
        const QStringList before = state();
        // A post with a valid token of this first session is still refused with 403, and the
        // message asks to change the initial password first.
        const StaffDeskClient::Answer early = m_desk->post(QStringLiteral("/staff/questions/3024/answer"), first, csrf,
                                                           {{QStringLiteral("answer"), QStringLiteral("太早了")}});
        QCOMPARE(early.status, 403);
        QVERIFY(early.text().contains(QStringLiteral("请先修改初始密码")));

        // Every attempt posts with the first session's cookie and token, so the refusals below
        // come from the fields alone.
        auto change = [&](const QString &current, const QString &next, const QString &again) {
            return m_desk->post(QStringLiteral("/staff/password"), first, csrf,
                                {{QStringLiteral("current"), current},
                                 {QStringLiteral("password"), next},
                                 {QStringLiteral("again"), again}});
        };
        // Three refused changes: wrong current password, a new password under ten characters, and
        // a confirmation that differs; none of them may write anything.
        QVERIFY(change(QStringLiteral("wrong-one-time"), kPassword, kPassword)
                    .text()
                    .contains(QStringLiteral("当前密码不正确")));
        QVERIFY(change(oneTime, QStringLiteral("short"), QStringLiteral("short"))
                    .text()
                    .contains(QStringLiteral("密码至少需要10个字符")));
        QVERIFY(change(oneTime, kPassword, kPassword + QLatin1Char('x'))
                    .text()
                    .contains(QStringLiteral("两次输入的新密码不一致")));
        QCOMPARE(state(), before);

        // Only now does the change go through, and it redirects with a new session cookie.
        const StaffDeskClient::Answer changed = change(oneTime, kPassword, kPassword);
        QCOMPARE(changed.status, 303);
        const QString second = changed.cookie("lumenar_staff");
        QVERIFY(!second.isEmpty() && second != first);
        // The first cookie is now refused with 401, and the new one opens the questions page.
        QCOMPARE(m_desk->get(QStringLiteral("/staff/questions"), first).status, 401);
        QCOMPARE(m_desk->get(QStringLiteral("/staff/questions"), second).status, 200);
        // The one-time password no longer logs in: 403, the same wrong-credentials message as an
        // unknown password, and no cookie set.
        const StaffDeskClient::Answer old = m_desk->logIn(QStringLiteral("olga"), oneTime);
        QCOMPARE(old.status, 403);
        QVERIFY(old.text().contains(QStringLiteral("账号或密码错误")));
        QVERIFY(old.cookie("lumenar_staff").isNull());
        QCOMPARE(m_desk->logIn(QStringLiteral("olga"), kPassword).status, 303);
        // The password is never in the audit log, nor the one-time one.
        const QString audit = m_desk->get(QStringLiteral("/staff/audit"), m_manager.cookie).text();
        QVERIFY(audit.contains(QStringLiteral("修改密码")));
        QVERIFY(!audit.contains(kPassword) && !audit.contains(oneTime));
    }

    // Wrong passwords are counted as customers' are: after three from one
    // address even the right one waits; another account is not slowed.
    void loginLimit()
    {
        // A fresh account, so earlier wrong logins of other tests do not count; its one-time
        // password is not needed.
        addStaff(QStringLiteral("lena"), QStringLiteral("editor"));
        // Three wrong passwords, each answered with the plain wrong-credentials message.
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_desk->logIn(QStringLiteral("lena"), QStringLiteral("guess-%1").arg(i))
                        .text()
                        .contains(QStringLiteral("账号或密码错误")));
        // The fourth attempt gets the too-many-failures message and no cookie; with the 600 login
        // delay given at start-up the hold lasts through this test.
        const StaffDeskClient::Answer held = m_desk->logIn(QStringLiteral("lena"), QStringLiteral("guess-x"));
        QVERIFY2(held.text().contains(QStringLiteral("登录失败次数过多")), qPrintable(held.text()));
        QVERIFY(held.cookie("lumenar_staff").isNull());
        // Another account still logs in straight away, so the hold is kept for the held account
        // only.
        QCOMPARE(m_desk->logIn(QStringLiteral("ana"), kPassword).status, 303);
        // A login form posted without its own token is refused before the password is checked.
        const StaffDeskClient::Answer forged =
            m_desk->post(QStringLiteral("/staff/login"), QString(), QString(64, QLatin1Char('1')),
                         {{QStringLiteral("name"), QStringLiteral("ana")}, {QStringLiteral("password"), kPassword}});
        QVERIFY(forged.text().contains(QStringLiteral("表单已失效")));
        QVERIFY(forged.cookie("lumenar_staff").isNull());
    }

    // The session cookie's attributes; logout ends the session.
    void sessionCookie()
    {
        // A fresh manager login, so the logout below does not end m_manager's session that later
        // tests use.
        const StaffDeskClient::Answer login = m_desk->logIn(QStringLiteral("mia"), kPassword);
        QByteArray line;
        // The client keeps every Set-Cookie line; the one for lumenar_staff is picked by its
        // prefix.
        for (const QByteArray &cookie : login.cookies)
            if (cookie.startsWith("lumenar_staff="))
                line = cookie;
        // Max-Age=28800 is kEightHours; Path=/staff/ keeps the cookie off the customers' pages.
        for (const char *attribute : {"HttpOnly", "SameSite=Strict", "Path=/staff/", "Max-Age=28800"})
            QVERIFY2(line.contains(attribute), attribute);
        QVERIFY(!line.contains("Secure"));
        // Behind a TLS proxy the cookies are Secure.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_platform->origin() + QStringLiteral("/staff/login")));
        request.setRawHeader("X-Forwarded-Proto", "https");
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || done.wait(StaffDeskClient::kWaitMs));
        // rawHeader returns the first Set-Cookie line of the login page, which must carry Secure
        // when the request says it came over https.
        QVERIFY(reply->rawHeader("Set-Cookie").contains("; Secure"));

        const QString cookie = login.cookie("lumenar_staff");
        // The token of this new session, needed for a valid logout.
        const QString csrf = m_desk->get(QStringLiteral("/staff/"), cookie).csrf();
        // A logout with a wrong token is refused with 403 and the session keeps working, as the
        // audit page still opens.
        QCOMPARE(m_desk->post(QStringLiteral("/staff/logout"), cookie, QString(64, QLatin1Char('2'))).status, 403);
        QCOMPARE(m_desk->get(QStringLiteral("/staff/audit"), cookie).status, 200);
        // The matching token logs out: a redirect to the login page, then the same cookie gets
        // 401.
        const StaffDeskClient::Answer out = m_desk->post(QStringLiteral("/staff/logout"), cookie, csrf);
        QCOMPARE(out.status, 303);
        QCOMPARE(out.location, QByteArray("/staff/login"));
        QCOMPARE(m_desk->get(QStringLiteral("/staff/audit"), cookie).status, 401);
        // Only the session logged out ends; the manager's other session still opens the audit.
        QCOMPARE(m_desk->get(QStringLiteral("/staff/audit"), m_manager.cookie).status, 200);
    }

    // Each action as a customer then sees it, its audit line, and typed text
    // escaped on the desk's pages and the offer's page.
    void actionsReachCustomers()
    {
        // Script tags, an ampersand and double quotes: text that must reach customers' JSON
        // unchanged but appear escaped on every HTML page. Its first 30 characters are the 25 of
        // the script element and the 5 Chinese characters after it.
        const QString hostile = QStringLiteral("<script>alert(1)</script>请到店试驾 & \"欢迎\"");
        // An answer under the advisor's nick, first in the thread.
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/questions/3024/answer"), m_advisor.cookie, m_advisor.csrf,
                            {{QStringLiteral("answer"), hostile}})
                     .status,
                 303);
        const QJsonObject answered = thread(QStringLiteral("3024"));
        // The newest answer is first in answerlist, so the advisor's answer must be there with the
        // advisor's nick.
        const QJsonObject newest = answered.value(QLatin1String("answerlist")).toArray().first().toObject();
        QCOMPARE(newest.value(QLatin1String("answer")).toString(), hostile);
        QCOMPARE(newest.value(QLatin1String("answer_nick")).toString(), QStringLiteral("顾问小安"));
        const QString staffThread = m_desk->get(QStringLiteral("/staff/questions/3024"), m_advisor.cookie).text();
        // On the desk the same text appears with its angle brackets escaped and no raw script tag.
        QVERIFY(!staffThread.contains(QLatin1String("<script>")));
        QVERIFY(staffThread.contains(QLatin1String("&lt;script&gt;alert(1)&lt;/script&gt;")));
        // Unanswered questions come first, however old: the seeded one of
        // years ago before the answered ones of today.
        const QString list = m_desk->get(QStringLiteral("/staff/questions"), m_advisor.cookie).text();
        // Must be found after the start of the page, and the unanswered label must follow it.
        const qsizetype oldQuestion = list.indexOf(QStringLiteral("很早以前的问题"));
        QVERIFY(oldQuestion > 0);
        QVERIFY(list.indexOf(QStringLiteral("待回答"), oldQuestion) > oldQuestion);
        // The seeded question comes before links to questions 3024 and 3023, which were answered.
        QVERIFY(oldQuestion < list.indexOf(QLatin1String("/staff/questions/3024")));
        QVERIFY(oldQuestion < list.indexOf(QLatin1String("/staff/questions/3023")));

        // A hidden answer and a hidden question leave the customers' pages.
        const int replies = thread(QStringLiteral("3023")).value(QLatin1String("reply_total")).toString().toInt();
        QCOMPARE(
            m_desk->post(QStringLiteral("/staff/answers/%1/hide").arg(m_answerId), m_advisor.cookie, m_advisor.csrf)
                .status,
            303);
        // Hiding one answer lowers the count by exactly one.
        QCOMPARE(thread(QStringLiteral("3023")).value(QLatin1String("reply_total")).toString().toInt(), replies - 1);
        const QString listQuery = QStringLiteral("datatype=json&m=ask&a=question_list&vantaid=1024&page=1&count=50");
        // The total of the customers' question list, read before hiding question 3022 and compared
        // after.
        const int total =
            api(listQuery).value(QLatin1String("value")).toObject().value(QLatin1String("total")).toString().toInt();
        QCOMPARE(m_desk->post(QStringLiteral("/staff/questions/3022/hide"), m_advisor.cookie, m_advisor.csrf).status,
                 303);
        const QJsonObject after = api(listQuery).value(QLatin1String("value")).toObject();
        QCOMPARE(after.value(QLatin1String("total")).toString().toInt(), total - 1);
        // The hidden question must be absent from the list page, not only from the total.
        for (const QJsonValue &question : after.value(QLatin1String("list")).toArray())
            QVERIFY(question.toObject().value(QLatin1String("id")).toString() != QLatin1String("3022"));
        // Opening the hidden question as a customer gives the same message as a question that does
        // not exist.
        QCOMPARE(
            api(QStringLiteral("datatype=json&m=ask&a=qa_info&questionid=3022")).value(QLatin1String("msg")).toString(),
            QStringLiteral("该问题不存在"));
        // Hiding twice is refused and changes nothing.
        const QStringList hidden = state();
        // A second hide finds no visible question and answers 404 without writing anything, not
        // even an audit line.
        QCOMPARE(m_desk->post(QStringLiteral("/staff/questions/3022/hide"), m_advisor.cookie, m_advisor.csrf).status,
                 404);
        QCOMPARE(state(), hidden);

        // The booking's status and note in the device's history.
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/bookings/%1").arg(m_bookingId), m_advisor.cookie, m_advisor.csrf,
                            {{QStringLiteral("status"), QStringLiteral("已确认")},
                             {QStringLiteral("note"), QStringLiteral("请提前10分钟到店")}})
                     .status,
                 303);
        // The history of the device that made the booking shows the new status and the staff note;
        // there is one entry because only one booking was made for this device.
        const QJsonArray history =
            api(QStringLiteral("datatype=json&m=vanta&a=get_reserve_history&vantaid=1024&uuid=%1&page=1&count=10")
                    .arg(m_uuid))
                .value(QLatin1String("value"))
                .toArray();
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.at(0).toObject().value(QLatin1String("status")).toString(), QStringLiteral("已确认"));
        QCOMPARE(history.at(0).toObject().value(QLatin1String("note")).toString(), QStringLiteral("请提前10分钟到店"));
        // Only the four statuses; the filter by store and day finds the booking.
        const QStringList confirmed = state();
        // A status outside the four allowed ones is refused with 400 and leaves the booking as it
        // was.
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/bookings/%1").arg(m_bookingId), m_advisor.cookie, m_advisor.csrf,
                            {{QStringLiteral("status"), QStringLiteral("已删除")}})
                     .status,
                 400);
        QCOMPARE(state(), confirmed);
        // The booking was made three days ahead for store 1101, so that store and day list it and
        // store 1102 on the same day does not.
        const QString day = QDate::currentDate().addDays(3).toString(Qt::ISODate);
        QVERIFY(m_desk->get(QStringLiteral("/staff/bookings?store=1101&day=%1").arg(day), m_advisor.cookie)
                    .text()
                    .contains(QStringLiteral("booking-%1").arg(m_bookingId)));
        QVERIFY(!m_desk->get(QStringLiteral("/staff/bookings?store=1102&day=%1").arg(day), m_advisor.cookie)
                     .text()
                     .contains(QStringLiteral("booking-%1").arg(m_bookingId)));

        // Membership: approved with the card, rejected with the reason; a
        // decided application is not decided again.
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/members/10001/approve"), m_manager.cookie, m_manager.csrf,
                            {{QStringLiteral("cardname"), QStringLiteral("铂金卡")},
                             {QStringLiteral("cardnum"), QStringLiteral("LM-2026-0001")}})
                     .status,
                 303);
        // After approval the row has status 1 and the card name and number sent.
        QCOMPARE(scalar(QStringLiteral("SELECT status FROM vip_members WHERE user_id = 10001")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT cardnum FROM vip_members WHERE user_id = 10001")).toString(),
                 QStringLiteral("LM-2026-0001"));
        QCOMPARE(scalar(QStringLiteral("SELECT cardname FROM vip_members WHERE user_id = 10001")).toString(),
                 QStringLiteral("铂金卡"));
        // The rejection stores the reason given.
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/members/20001/reject"), m_manager.cookie, m_manager.csrf,
                            {{QStringLiteral("reason"), QStringLiteral("资料不完整")}})
                     .status,
                 303);
        QCOMPARE(scalar(QStringLiteral("SELECT reason FROM vip_members WHERE user_id = 20001")).toString(),
                 QStringLiteral("资料不完整"));
        const QStringList decided = state();
        // An application already decided is refused with 409 and the database stays the same.
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/members/20001/approve"), m_manager.cookie, m_manager.csrf,
                            {{QStringLiteral("cardname"), QStringLiteral("金卡")},
                             {QStringLiteral("cardnum"), QStringLiteral("LM-1")}})
                     .status,
                 409);
        QCOMPARE(state(), decided);

        // An offer with a picture, first in the list, its picture re-encoded
        // and scaled; edited; expired.
        const StaffDeskClient::Answer published =
            m_desk->postWithFile(QStringLiteral("/staff/offers/new"), m_editor.cookie, m_editor.csrf,
                                 {{QStringLiteral("title"), hostile.left(30)},
                                  {QStringLiteral("content"), QStringLiteral("新车到店，试驾有礼")}},
                                 png(2000, 1000));
        QCOMPARE(published.status, 303);
        // The new offer must be first in the current offers, with type "1".
        QJsonObject offer = offers(false).first().toObject();
        QCOMPARE(offer.value(QLatin1String("title")).toString(), hostile.left(30));
        QCOMPARE(offer.value(QLatin1String("type")).toString(), QStringLiteral("1"));
        const QString imageUrl = offer.value(QLatin1String("image_url")).toString();
        QVERIFY2(imageUrl.startsWith(m_platform->origin() + QStringLiteral("/uploads/staff/")), qPrintable(imageUrl));
        // The picture is fetched by its path relative to the origin.
        const StaffDeskClient::Answer picture = m_desk->get(imageUrl.mid(m_platform->origin().size()));
        QCOMPARE(picture.status, 200);
        // The 2000×1000 PNG is served as JPEG at 960×480, so the width is brought to 960 and the
        // 2:1 shape kept.
        QCOMPARE(picture.contentType, QByteArray("image/jpeg"));
        QImage image;
        QVERIFY(image.loadFromData(picture.body, "JPEG"));
        QCOMPARE(image.size(), QSize(960, 480));
        // The offer's public page, from the path of its "url".
        const QString offerPage = m_desk->get(QUrl(offer.value(QLatin1String("url")).toString()).path()).text();
        QVERIFY(offerPage.contains(QLatin1String("&lt;script&gt;")) && !offerPage.contains(QLatin1String("<script>")));

        // The desk id is taken as the customers' id minus 100000; a list id of "100003" gives the
        // path /staff/offers/3.
        const qint64 id = offer.value(QLatin1String("id")).toString().toLongLong() - 100000;
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/offers/%1").arg(id), m_editor.cookie, m_editor.csrf,
                            {{QStringLiteral("title"), QStringLiteral("试驾有礼")},
                             {QStringLiteral("content"), QStringLiteral("改过的内容")}})
                     .status,
                 303);
        offer = offers(false).first().toObject();
        QCOMPARE(offer.value(QLatin1String("title")).toString(), QStringLiteral("试驾有礼"));
        // Editing without a file keeps the stored picture.
        QCOMPARE(offer.value(QLatin1String("image_url")).toString(), imageUrl); // the picture stays
        QCOMPARE(m_desk->post(QStringLiteral("/staff/offers/%1/expire").arg(id), m_editor.cookie, m_editor.csrf).status,
                 303);
        // After ending the offer it is in no current offer, and it is first in the expired list.
        for (const QJsonValue &current : offers(false))
            QVERIFY(current.toObject().value(QLatin1String("title")).toString() != QStringLiteral("试驾有礼"));
        QCOMPARE(offers(true).first().toObject().value(QLatin1String("title")).toString(), QStringLiteral("试驾有礼"));

        // An article with a picture, first among the newest and in its
        // category; the reader shows its paragraphs, escaped; ended, it is gone.
        QCOMPARE(m_desk
                     ->postWithFile(QStringLiteral("/staff/articles/new"), m_editor.cookie, m_editor.csrf,
                                    {{QStringLiteral("category"), QStringLiteral("112")},
                                     {QStringLiteral("title"), QStringLiteral("冬季用车提示")},
                                     {QStringLiteral("summary"), QStringLiteral("低温天气注意胎压")},
                                     // Line breaks as browsers send them.
                                     {QStringLiteral("content"), QStringLiteral("第一段：检查胎压。\r\n") + hostile}},
                                    png(1200, 800, false))
                     .status,
                 303);
        // The first article of the newest list must be this one, in category 112, with a picture
        // under /uploads/staff/.
        const QJsonObject article = api(QStringLiteral("datatype=json&m=article&a=new&vanta_id=1024&start=0&limit=10"))
                                        .value(QLatin1String("value"))
                                        .toObject()
                                        .value(QLatin1String("articlelist"))
                                        .toArray()
                                        .first()
                                        .toObject();
        QCOMPARE(article.value(QLatin1String("title")).toString(), QStringLiteral("冬季用车提示"));
        QCOMPARE(article.value(QLatin1String("category_id")).toString(), QStringLiteral("112"));
        QVERIFY(article.value(QLatin1String("image_url")).toString().contains(QLatin1String("/uploads/staff/")));
        const QString articleId = article.value(QLatin1String("id")).toString();
        // The category list puts it first as well.
        const QJsonArray inCategory =
            api(QStringLiteral("datatype=json&m=article&a=list&vanta_id=1024&category_id=112&start=0&limit=50"))
                .value(QLatin1String("value"))
                .toObject()
                .value(QLatin1String("articlelist"))
                .toArray();
        QCOMPARE(inCategory.first().toObject().value(QLatin1String("id")).toString(), articleId);
        // The reader page is fetched without a session, as a customer would see it.
        const QString readerPath =
            QStringLiteral("/api.php?datatype=json&m=article&a=view2&vanta_id=1024&article_id=%1").arg(articleId);
        const StaffDeskClient::Answer reader = m_desk->get(readerPath);
        QCOMPARE(reader.status, 200);
        // The first line becomes its own paragraph, and the second line's script text appears
        // escaped.
        QVERIFY(reader.text().contains(QStringLiteral("<p>第一段：检查胎压。</p>")));
        QVERIFY(reader.text().contains(QLatin1String("&lt;script&gt;")) &&
                !reader.text().contains(QLatin1String("<script>")));
        // Ending uses the same minus-100000 id, after which the reader answers 404.
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/articles/%1/expire").arg(articleId.toLongLong() - 100000),
                            m_editor.cookie, m_editor.csrf)
                     .status,
                 303);
        QCOMPARE(m_desk->get(readerPath).status, 404);

        // The manager reads who did what, before and after.
        const QString audit = m_desk->get(QStringLiteral("/staff/audit"), m_manager.cookie).text();
        for (const char *line : {"回答提问", "隐藏回答", "隐藏提问", "更新预约", "批准会员申请", "拒绝会员申请",
                                 "发布优惠活动", "编辑优惠活动", "结束优惠活动", "发布文章", "结束文章"})
            QVERIFY2(audit.contains(QString::fromUtf8(line)), line);
        // Booking lines show the status before and after, with the note, in adjacent table cells.
        QVERIFY(audit.contains(QStringLiteral("<td>待确认</td><td>已确认；说明：请提前10分钟到店</td>")));
        QVERIFY(audit.contains(QStringLiteral("已是会员；卡：铂金卡 LM-2026-0001")));
        // Text typed into any action appears escaped in the audit too.
        QVERIFY(!audit.contains(QLatin1String("<script>")));
    }

    // Pictures are taken by their content and within the limits; a refused
    // one stores nothing, not even the offer around it.
    void pictures_data()
    {
        // Each row is posted as the picture of a new offer and of an edit, expecting the given
        // status and message both times.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A valid 64×64 PNG followed by 4 MiB of zero bytes, so its size is over 4 MB though it
        // starts as a real PNG.
        QByteArray oversized = png(64, 64);
        oversized.append(QByteArray(4 * 1024 * 1024, '\0'));
        // Rows up to "truncated PNG" get 415 because the bytes are not a readable PNG or JPEG; the
        // last two get 413 for size, by bytes or by pixels.
        QTest::newRow("text named .png") << QByteArray("this is not a picture at all") << 415
                                         << QStringLiteral("只接受PNG或JPEG图片");
        QTest::newRow("GIF") << QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7")
                             << 415 << QStringLiteral("只接受PNG或JPEG图片");
        QTest::newRow("SVG") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>")
                             << 415 << QStringLiteral("只接受PNG或JPEG图片");
        // The first 60 bytes of a PNG: the right signature but not enough to decode.
        QTest::newRow("truncated PNG") << png(300, 300, false).left(60) << 415 << QStringLiteral("图片无法读取");
        QTest::newRow("over 4 MB") << oversized << 413 << QStringLiteral("图片不能超过4MB");
        // 9000 pixels wide but only 4 high, so only the width is over the 8000 limit.
        QTest::newRow("9000 points wide")
            << png(9000, 4, false) << 413 << QStringLiteral("图片尺寸不能超过8000×8000像素");
    }

    // A refused picture must store nothing: no new offer from the create, no change to m_offerId's
    // offer from the edit.
    void pictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QStringList before = state();
        const StaffDeskClient::Fields fields{{QStringLiteral("title"), QStringLiteral("带图活动")},
                                             {QStringLiteral("content"), QStringLiteral("内容")}};
        const StaffDeskClient::Answer created =
            m_desk->postWithFile(QStringLiteral("/staff/offers/new"), m_editor.cookie, m_editor.csrf, fields, bytes);
        QCOMPARE(created.status, status);
        QVERIFY2(created.text().contains(message), qPrintable(created.text()));
        // The same bytes on an edit of the existing offer; the status must match, and state() must
        // not change across both posts.
        const StaffDeskClient::Answer edited = m_desk->postWithFile(QStringLiteral("/staff/offers/%1").arg(m_offerId),
                                                                    m_editor.cookie, m_editor.csrf, fields, bytes);
        QCOMPARE(edited.status, status);
        QCOMPARE(state(), before);
    }

    // A body above the connection's limit is refused before it is read; a
    // post to a page that takes none is refused.
    void bodyTooLarge()
    {
        const QStringList before = state();
        const StaffDeskClient::Answer answer =
            m_desk->postRaw(QStringLiteral("/staff/offers/new"), m_editor.cookie, "application/x-www-form-urlencoded",
                            QByteArray(9 * 1024 * 1024, 'a'));
        // Either 413 or a status of 0 passes; what must hold is that the database is unchanged and
        // the desk still answers afterwards.
        QVERIFY2(answer.status == 413 || answer.status == 0, qPrintable(QString::number(answer.status)));
        QCOMPARE(state(), before);
        // The platform still serves the desk after the large body.
        QCOMPARE(m_desk->get(QStringLiteral("/staff/offers"), m_editor.cookie).status, 200);
        // A page that takes no form refuses a post.
        QCOMPARE(m_desk->post(QStringLiteral("/staff/questions"), m_advisor.cookie, m_advisor.csrf).status, 405);
        QCOMPARE(state(), before);
    }

    // The JSON corpus as bodies of every kind and as typed text: answered,
    // never a crash or a hang; a good answer still works afterwards.
    void hostileBodies()
    {
        // The corpus must hold more than 100 documents, so a nearly empty corpus cannot pass.
        const QList<JsonCorpus::Document> documents = JsonCorpus::documents();
        QVERIFY(documents.size() > 100);
        // Seven paths taken in turn: document i goes to path i % 7, so document 9 goes to the
        // answer of question 3021.
        const QStringList paths{QStringLiteral("/staff/login"),
                                QStringLiteral("/staff/password"),
                                QStringLiteral("/staff/questions/3021/answer"),
                                QStringLiteral("/staff/bookings/%1").arg(m_bookingId),
                                QStringLiteral("/staff/members/20001/reject"),
                                QStringLiteral("/staff/offers/new"),
                                QStringLiteral("/staff/accounts")};
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const JsonCorpus::Document &document = documents.at(i);
            const QString &path = paths.at(i % paths.size());
            for (const QByteArray &type :
                 {QByteArray("application/x-www-form-urlencoded"), QByteArray("multipart/form-data; boundary=x"),
                  QByteArray("application/json")}) {
                // postRaw gets no form token here, so every body, whatever its kind, must end in a
                // 403 rather than a crash or a hang.
                const StaffDeskClient::Answer answer = m_desk->postRaw(path, m_manager.cookie, type, document.bytes);
                QVERIFY2(answer.status == 403, qPrintable(document.name));
            }
            // As the text of an answer, with a good token.
            const StaffDeskClient::Answer typed =
                m_desk->post(QStringLiteral("/staff/questions/3021/answer"), m_manager.cookie, m_manager.csrf,
                             {{QStringLiteral("answer"), QString::fromUtf8(document.bytes)}});
            QVERIFY2(typed.status == 303 || typed.status == 400, qPrintable(document.name));
        }
        // A normal answer after the whole corpus must still go through and be first in the thread.
        const QString last = QStringLiteral("语料之后的正常回答");
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/questions/3021/answer"), m_manager.cookie, m_manager.csrf,
                            {{QStringLiteral("answer"), last}})
                     .status,
                 303);
        QCOMPARE(thread(QStringLiteral("3021"))
                     .value(QLatin1String("answerlist"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QLatin1String("answer"))
                     .toString(),
                 last);
    }

    // The manager adds an account on the desk; its one-time password is shown once.
    void accountsPage()
    {
        // The nick contains HTML, which the result page must show escaped.
        const StaffDeskClient::Answer added =
            m_desk->post(QStringLiteral("/staff/accounts"), m_manager.cookie, m_manager.csrf,
                         {{QStringLiteral("name"), QStringLiteral("paul")},
                          {QStringLiteral("nick"), QStringLiteral("<i>保罗</i>")},
                          {QStringLiteral("role"), QStringLiteral("editor")}});
        // A 200 page rather than a redirect: the one-time password is shown on this answer only.
        QCOMPARE(added.status, 200);
        // Sixteen letters or digits inside the element of class "secret"; the match is empty if
        // the page shows none.
        static const QRegularExpression secret(QStringLiteral("class=\"secret\">([A-Za-z0-9]{16})<"));
        const QString oneTime = secret.match(added.text()).captured(1);
        QVERIFY(!oneTime.isEmpty());
        QVERIFY(added.text().contains(QStringLiteral("&lt;i&gt;保罗&lt;/i&gt;")));
        // The shown password works and, as with the command line, leads to the password page.
        QCOMPARE(m_desk->logIn(QStringLiteral("paul"), oneTime).location, QByteArray("/staff/password"));
        // The accounts page fetched again does not show the password.
        QVERIFY(!m_desk->get(QStringLiteral("/staff/accounts"), m_manager.cookie).text().contains(oneTime));
        const QStringList before = state();
        // "PAUL" is refused as taken, so names are compared without case; an unknown role is
        // refused too, and neither writes anything.
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/accounts"), m_manager.cookie, m_manager.csrf,
                            {{QStringLiteral("name"), QStringLiteral("PAUL")},
                             {QStringLiteral("role"), QStringLiteral("editor")}})
                     .status,
                 400);
        QCOMPARE(m_desk
                     ->post(QStringLiteral("/staff/accounts"), m_manager.cookie, m_manager.csrf,
                            {{QStringLiteral("name"), QStringLiteral("root")},
                             {QStringLiteral("role"), QStringLiteral("admin")}})
                     .status,
                 400);
        QCOMPARE(state(), before);
    }

    // Exit code 2 for a usage error, 1 for a refused add, 0 for list; "said" must appear in stdout
    // or stderr.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("unknown role") << QStringList{"add", "zoe", "--role", "boss"} << 2 << "unknown role boss";
        QTest::newRow("no role") << QStringList{"add", "zoe"} << 2 << "Usage:";
        QTest::newRow("no name") << QStringList{"add", "--role", "advisor"} << 2 << "Usage:";
        // "ANA" clashes with the existing "ana", so the command line also compares names without
        // case.
        QTest::newRow("name taken") << QStringList{"add", "ANA", "--role", "advisor"} << 1 << "taken";
        QTest::newRow("bad name") << QStringList{"add", "a b", "--role", "advisor"} << 1 << "a staff name is";
        // The list prints name, role and nick separated by tabs, one account per line.
        QTest::newRow("list") << QStringList{"list"} << 0 << "ana\tadvisor\t顾问小安\n";
    }

    // Runs each case against the test's database; none of them may print a one-time password line,
    // since none creates an account.
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        const Run run = command(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2((run.out + run.err).contains(said), qPrintable(run.out + run.err));
        QVERIFY(!run.out.contains(QLatin1String("one-time password:")));
    }

    // --staff-bind: the desk on its own port, and only there.
    void staffBind()
    {
        // Listening on port 0 picks a free port; the probe closes it so the second platform can
        // bind it for the desk.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 staffPort = probe.serverPort();
        probe.close();
        // A second platform with a database of its own, so it does not touch the one the other
        // tests use.
        DemoProcess apart;
        QVERIFY(apart.start({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                             DemoProcess::sampleDataDir(), QStringLiteral("--db"),
                             m_dir.filePath(QStringLiteral("apart.sqlite")), QStringLiteral("--staff-bind"),
                             QStringLiteral("127.0.0.1:%1").arg(staffPort)}));
        StaffDeskClient api(apart.origin());
        StaffDeskClient desk(QStringLiteral("http://127.0.0.1:%1").arg(staffPort));
        // With --staff-bind the desk answers only on its own port, and the API only on the main
        // port.
        QCOMPARE(api.get(QStringLiteral("/staff/login")).status, 404);
        QCOMPARE(desk.get(QStringLiteral("/staff/login")).status, 200);
        QCOMPARE(desk.get(QStringLiteral("/api.php?m=business&a=intro&vanta_id=1024")).status, 404);
        QCOMPARE(api.get(QStringLiteral("/api.php?m=business&a=intro&vanta_id=1024")).status, 200);
        // Posts go to the desk only.
        QCOMPARE(api.postRaw(QStringLiteral("/api.php"), QString(), "text/plain", "x").status, 405);
    }
};

LUMENAR_TEST(TestStaffDeskRoutes)

#include "tst_staffdesk.moc"
