// The staff desk in a real browser, then the client: headless Chromium
// (tests/browser/staff_desk.py) logs in as a new manager with the one-time
// password and sets a new one, answers a question, confirms a booking with a
// note, approves a membership application with a card and publishes an offer
// with a picture; the client, offscreen against the same platform, then shows
// each of them: the offer first in the offer list, the answer in the thread
// under the staff nick, the status and note in the booking history, and the
// card once the member logs in. With LUMENAR_STAFF_SHOTS set to a folder, the
// browser saves every page of the desk there.
#include "support/DemoDatabase.h"
#include "support/WaitTimes.h"
#include "support/DemoProcess.h"
#include "support/MenuEntry.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "accounts/VTSignInViewController.h"
#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/ReruLeft_ViewController.h"
#include "app/RSwipeViewController.h"
#include "appointments/AdvisorHistoryModel.h"
#include "appointments/AdvisorHistoryViewController.h"
#include "appointments/HistoryCell.h"
#include "consult/AnswerDetail.h"
#include "consult/AnswerDetailCell.h"
#include "consult/Vt_Answer_ViewController.h"
#include "membership/VIPCardView.h"
#include "membership/VIPInfoViewController.h"
#include "promotions/OfferViewController.h"
#include "promotions/PromotionModel.h"
#include "widgets/ScrollTableView.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Runs one end-to-end check of the staff desk: a demo platform process serves a temporary SQLite
// file, a manager account is made with the demo binary, a booking is made over the HTTP API and a
// membership application is written straight into the database. A Python script then drives
// headless Chromium to act on all three and to publish an offer. Only after the script exits is
// the client created, so it reads finished data, and the test walks its screens to check each
// result. All files (database, secret files, picture) live in m_dir, and initTestCase must start
// the platform before api() or the client can work. kBrowserMs is three minutes, the limit for the
// whole browser script.
constexpr int kBrowserMs = 180000;
// Passed to the script as the question to answer and to Vt_Answer_ViewController as the thread to
// open; the shared string is what ties the two together.
const QString kQuestion = QStringLiteral("3024");
const QString kAnswer = QStringLiteral("您好，周末试驾请提前一天预约，我们为您留车。");
const QString kNote = QStringLiteral("请提前10分钟到店");
const QString kCardName = QStringLiteral("铂金卡");
const QString kCardNumber = QStringLiteral("LM-2026-0001");
const QString kOfferTitle = QStringLiteral("冬季试驾有礼");
const QString kOfferContent = QStringLiteral("即日起到店试驾，赠送冬季保养券一张。");
const QString kStaffNick = QStringLiteral("店长小鹿");
// Credentials typed into the client's sign-in form to see the approved card.
const QString kMemberAccount = QStringLiteral("13800138000");
const QString kMemberPassword = QStringLiteral("demo123");

} // namespace

class TestStaffDeskBrowser : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so the app goes before the platform and m_dir goes
    // last, keeping the database on disk while the platform still runs; cleanupTestCase resets in
    // the same order.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;

    // The same file is given to the platform, to the demo binary through databaseFor and to the
    // direct SQL seeding.
    QString dbFile() const { return m_dir.filePath(QStringLiteral("desk.sqlite")); }

    // Null when there is no swipe controller yet or when its root is not a NavigationController.
    NavigationController *centre() const
    {
        RSwipeViewController *c = m_app->swipeViewController();
        return c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
    }

    // Blocking GET against the running platform. The query is appended as already encoded, so
    // callers must percent-encode values themselves. A timeout or a body that is not a JSON object
    // yields an empty object, which makes later value lookups empty.
    QJsonObject api(const QString &query)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(
            QUrl::fromEncoded((m_platform->origin() + QStringLiteral("/api.php?") + query).toUtf8()));
        // Declared after the manager, so the reply is deleted before the manager that made it.
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        // A reply that has already finished would never emit again, so the wait is skipped then.
        if (!reply->isFinished())
            done.wait(kWaitMs);
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // A file only this user reads: secrets go to the browser script this way,
    // never on its command line.
    QString secretFile(const QString &name, const QString &secret) const
    {
        // Returns an empty path if the file cannot be opened.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The trailing newline ends the single line the secret occupies.
        file.write(secret.toUtf8() + '\n');
        return path;
    }

    // A 1600×900 gradient with the offer title drawn in it, saved as PNG; an empty path means the
    // save failed. The client later checks that this upload arrives as a non-null image.
    QString picture() const
    {
        QImage image(1600, 900, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 1600, 900);
        gradient.setColorAt(0, QColor(31, 78, 140));
        gradient.setColorAt(1, QColor(120, 170, 220));
        painter.fillRect(image.rect(), gradient);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(120);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, kOfferTitle);
        painter.end();
        const QString path = m_dir.filePath(QStringLiteral("offer.png"));
        return image.save(path, "PNG") ? path : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Fails at the first of the two programs not found on PATH.
        for (const char *program : {"chromium", "chromedriver"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(program)).isEmpty(),
                     "Chromium and its driver are missing: scripts/bootstrap installs chromium and chromium-driver");
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(dbFile()));
        // Done before any LumenarAppDelegate exists, so the client created later talks to this
        // platform.
        m_platform->pointClientHere();
    }

    void cleanupTestCase()
    {
        m_app.reset();
        m_platform.reset();
        m_home.reset();
    }

    void staffInTheBrowserThenTheClient()
    {
        // A manager account; a booking of this device; an application of the member.
        QProcess add;
        add.start(QStringLiteral(LUMENAR_DEMO_BINARY),
                  {QStringLiteral("staff"), QStringLiteral("--db"), DemoProcess::databaseFor(dbFile()),
                   QStringLiteral("add"), QStringLiteral("desk"), QStringLiteral("--role"), QStringLiteral("manager"),
                   QStringLiteral("--nick"), kStaffNick});
        QVERIFY(add.waitForFinished(kWaitMs));
        // Pulls the password from the demo binary's stdout line "one-time password: X"; with no
        // match captured(1) is empty and the next check fails.
        const QString oneTime = QRegularExpression(QStringLiteral("one-time password: (\\S+)\\n"))
                                    .match(QString::fromUtf8(add.readAllStandardOutput()))
                                    .captured(1);
        QVERIFY(!oneTime.isEmpty());
        // Two days after the run at 10:00 local time, so the booking always lies in the future.
        const QString time = QDateTime::currentDateTime().addDays(2).toString(QStringLiteral("yyyy-MM-dd 10:00"));
        // The uuid is this device's id, which is what lets the client's booking history find the
        // booking; the new id comes back under value.id.
        const QString booking =
            api(QStringLiteral("datatype=json&m=app_reserve&a=save&vantaid=1024&name=%1&telephone=13800138000"
                               "&count=2&remark=&time=%2&shopid=1101&uuid=%3")
                    .arg(QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("王小鹿"))),
                         QString::fromUtf8(QUrl::toPercentEncoding(time)), QString::fromLatin1(TestHome::kDeviceId)))
                .value(QLatin1String("value"))
                .toObject()
                .value(QLatin1String("id"))
                .toString();
        QVERIFY(!booking.isEmpty());
        {
            // A separate named connection; the block ends before removeDatabase so no QSqlDatabase
            // handle is still alive when the connection is removed.
            QSqlDatabase db = DemoDatabase::add(QStringLiteral("desk-seed"), dbFile());
            QVERIFY(db.open());
            // A pending application for user 10001, the id the script is told to approve with
            // --member.
            QVERIFY(QSqlQuery(db).exec(
                QStringLiteral("INSERT INTO vip_members (user_id, status, name, phone, remark, applied_at)"
                               " VALUES (10001, 2, '王小鹿', '13800138000', '周末方便联系', 1765000000)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("desk-seed"));

        // The browser.
        const QString picturePath = picture();
        QVERIFY(!picturePath.isEmpty());
        QStringList arguments{QStringLiteral(LUMENAR_SOURCE_DIR "/tests/browser/staff_desk.py"),
                              QStringLiteral("--origin"),
                              m_platform->origin(),
                              QStringLiteral("--name"),
                              QStringLiteral("desk"),
                              QStringLiteral("--one-time-file"),
                              secretFile(QStringLiteral("one-time"), oneTime),
                              QStringLiteral("--password-file"),
                              secretFile(QStringLiteral("password"), QStringLiteral("desk-password-2026")),
                              QStringLiteral("--question"),
                              kQuestion,
                              QStringLiteral("--answer"),
                              kAnswer,
                              QStringLiteral("--booking"),
                              booking,
                              QStringLiteral("--note"),
                              kNote,
                              QStringLiteral("--member"),
                              QStringLiteral("10001"),
                              QStringLiteral("--card-name"),
                              kCardName,
                              QStringLiteral("--card-number"),
                              kCardNumber,
                              QStringLiteral("--offer-title"),
                              kOfferTitle,
                              QStringLiteral("--offer-content"),
                              kOfferContent,
                              QStringLiteral("--picture"),
                              picturePath};
        // Screenshots are taken only when the variable names a folder.
        if (const QString shots = qEnvironmentVariable("LUMENAR_STAFF_SHOTS"); !shots.isEmpty())
            arguments << QStringLiteral("--screenshots") << shots;
        QProcess browser;
        // Merged channels make readAll carry both stdout and stderr into the failure message.
        browser.setProcessChannelMode(QProcess::MergedChannels);
        browser.start(QStringLiteral("/usr/bin/python3"), arguments);
        // False on timeout as well as on a failed start, both failing here.
        QVERIFY(browser.waitForFinished(kBrowserMs));
        const QByteArray said = browser.readAll();
        // Any non-zero exit or crash fails the test with everything the script printed.
        QVERIFY2(browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 0, said.constData());

        // The client.
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->didFinishLaunching();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
        // Menu choices are made only once the swipe controller has stopped sliding.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->swipeViewController() && !m_app->swipeViewController()->isSliding(), kWaitMs);

        // The offer, first in the list, with its picture.
        QVERIFY(chooseMenuEntry(m_app->leftController(), QStringLiteral("优惠活动")));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<OfferViewController *>(centre()->rootViewController()), kWaitMs);
        auto *offers = qobject_cast<OfferViewController *>(centre()->rootViewController());
        // Index 0 must hold the newly published offer, which checks that it sorts first.
        QTRY_VERIFY_WITH_TIMEOUT(offers->modelAt(0) && offers->modelAt(0)->title() == kOfferTitle, kWaitMs);
        // The picture loads after the title, hence its own wait.
        QTRY_VERIFY_WITH_TIMEOUT(!offers->modelAt(0)->image().isNull(), kWaitMs);

        // The thread: the answer under the staff nick.
        NavigationController *nav = centre();
        auto *thread = new Vt_Answer_ViewController(kQuestion);
        nav->pushViewController(thread, false);
        // Retried until the thread has loaded at least one answer from the platform.
        QTRY_VERIFY_WITH_TIMEOUT(thread->count() >= 1, kWaitMs);
        QCOMPARE(thread->modelArray().first().answer(), kAnswer);
        QCOMPARE(thread->modelArray().first().answer_nick(), kStaffNick);
        // Lets pending events run before a cell is read from the table.
        QTest::qWait(50);
        // The answer is checked in the cell at row 1.
        auto *answerCell = qobject_cast<AnswerDetailCell *>(thread->tableView()->cellForRow(1));
        QVERIFY(answerCell);
        QCOMPARE(answerCell->nameLabel()->text(), kStaffNick);

        // The booking history: the status with the note.
        auto *history = new AdvisorHistoryViewController;
        nav->pushViewController(history, false);
        // Retried until the history lists at least one booking; the one created above must be
        // first.
        QTRY_VERIFY_WITH_TIMEOUT(history->count() >= 1, kWaitMs);
        QCOMPARE(history->modelAt(0)->status(), QStringLiteral("已确认"));
        QCOMPARE(history->modelAt(0)->note(), kNote);
        QTest::qWait(50);
        auto *row = qobject_cast<HistoryCell *>(history->tableView()->cellForRow(0));
        QVERIFY(row);
        // The note is shown inside the status text, in full-width parentheses after the status.
        QCOMPARE(row->statuLabel()->text(), QStringLiteral("预约状态：已确认（%1）").arg(kNote));
        // The remarks label must begin below the status label, so the longer status text does not
        // overlap it.
        QVERIFY(row->remarksLabel()->geometry().top() >= row->statuLabel()->geometry().bottom());
        // The table's row height must equal the height the cell computes from the same model.
        QCOMPARE(history->tableView()->rowHeight(0), HistoryCell::rowHeight(history->modelAt(0)));

        // The card: the member logs in from the menu's membership entry.
        QVERIFY(chooseMenuEntry(m_app->leftController(), QStringLiteral("会员中心")));
        // With no member signed in, the membership entry leads to the sign-in screen.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VTSignInViewController *>(centre()->topViewController()), kWaitMs);
        auto *signIn = qobject_cast<VTSignInViewController *>(centre()->topViewController());
        signIn->siEmailTextField()->setText(kMemberAccount);
        signIn->siPasswordTextField()->setText(kMemberPassword);
        signIn->loginBtnPressed();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VIPInfoViewController *>(centre()->topViewController()), kWaitMs);
        auto *info = qobject_cast<VIPInfoViewController *>(centre()->topViewController());
        // Retried until the info screen reports status 1 after the login completes.
        QTRY_COMPARE_WITH_TIMEOUT(info->shownStatus(), 1, kWaitMs);
        QVERIFY(info->cardView());
        // On failure the message shows the card text actually displayed.
        QVERIFY2(info->cardView()->numberText().contains(kCardNumber), qPrintable(info->cardView()->numberText()));
    }
};

LUMENAR_TEST(TestStaffDeskBrowser)

#include "tst_staffdesk_browser.moc"
