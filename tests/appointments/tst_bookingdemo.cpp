// Bookings on the demo platform. Its operations through the client's own
// catalogue: the items, a booking with and without item and remarks as the
// platform receives it, refusals that store nothing (bad or missing
// signature, pieces outside the signature, bad input), and the history of a
// user and a device, newest first, ten a page. Then the client: the menu's
// booking entry, a booking sent from the form and found in the history.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/MenuEntry.h"
#include "support/NoticeProbe.h"
#include "support/RequestWait.h"
#include "support/StateFile.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "service/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "app/ReruLeft_ViewController.h"
#include "appointments/AdvisorHistoryModel.h"
#include "appointments/AdvisorHistoryViewController.h"
#include "appointments/AppointmentEvent.h"
#include "appointments/HistoryCell.h"
#include "appointments/WantAdvisorViewController.h"
#include "platform/ActionSheet.h"
#include "platform/Defaults.h"
#include "service/NetURL.h"
#include "util/MessageView.h"
#include "app/OutViewController.h"
#include "appointments/DatePickerPanel.h"
#include "widgets/GrowingTextView.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/ScrollTableView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

// The time of day is fixed at 10:00 in the format the platform stores; every caller passes at
// least one day, since a same-day 10:00 can already be past and be refused.
QString future(int days)
{
    return QDateTime::currentDateTime().addDays(days).toString(QStringLiteral("yyyy-MM-dd 10:00"));
}

} // namespace

// Talks to a DemoProcess directly over HTTP with URLs built by NetURL, bypassing the screens; each
// test function and each data row gets its own state file, so history counts start at zero.
class TestBookingRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of the current row's state file, which typedFields digests before and after a request.
    QString m_db;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;
    // Counter that keeps the state file names apart, since one function runs once per data row.
    int m_runs = 0;
    // The session tokens of the sample users, by user id.
    QHash<QString, QString> m_tokens;

    // Sent with the session token of the user the URL names, as the client does.
    QJsonObject get(const QUrl &url)
    {
        QNetworkRequest request(url);
        // AlwaysNetwork keeps a cached reply from standing in for the platform's answer to a
        // repeated URL.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // The bearer token is chosen by the userid the URL names; a URL with no userid, or one
        // without a stored token, goes without Authorization.
        const QString user = QUrlQuery(url).queryItemValue(QStringLiteral("userid"));
        if (m_tokens.contains(user))
            request.setRawHeader("Authorization", "Bearer " + m_tokens.value(user).toLatin1());
        QNetworkReply *reply = m_network.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        // The spy is attached before isFinished is checked, so a finish in between is not missed;
        // after a timeout the incomplete body parses to an empty object, whose status reads 0.
        if (!reply->isFinished())
            done.wait(kWaitMs);
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return body;
    }
    QJsonArray history(int page = 1)
    {
        // A missing or non-array value gives an empty array, so an answer without bookings reads
        // as zero.
        return get(NetURL::GetAdvisorHistoryWithPage(page)).value(QLatin1String("value")).toArray();
    }
    static QUrl withQuery(const QUrl &url, const QString &query)
    {
        QUrl out = url;
        // StrictMode takes the hand-edited query as the already encoded text that
        // query(QUrl::FullyEncoded) produced.
        out.setQuery(query, QUrl::StrictMode);
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // The home is made before the platform, and cleanup removes them in reverse order.
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        // A fresh platform state for every row of every test.
        m_db = m_dir.filePath(
            QStringLiteral("state-%1-%2.sqlite").arg(QString::fromLatin1(QTest::currentTestFunction())).arg(++m_runs));
        // A platform that does not start on the fresh file fails the row at once.
        QVERIFY(m_platform->start(m_db));
        m_platform->pointClientHere();
        // The demo enterprise, as the shipped configuration names it.
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        // Tokens from the previous row were issued by a platform that has since been stopped.
        m_tokens.clear();
        // Logs in the sample user and keeps its token under its userId, so later URLs naming that
        // user are sent with it.
        const QJsonObject user =
            get(NetURL::VantaGetLoginWithEmail(QStringLiteral("13800138000"), QStringLiteral("demo123")))
                .value(QLatin1String("value"))
                .toObject();
        m_tokens.insert(user.value(QLatin1String("userId")).toString(), user.value(QLatin1String("kvuser")).toString());
    }
    void cleanup()
    {
        m_platform.reset();
        m_home.reset();
    }

    void items()
    {
        // The catalogue must hold at least three items, the first being the routine one the form
        // shows first, with a non-empty id.
        const QJsonObject answer = get(NetURL::reserveTypeURL());
        QCOMPARE(answer.value(QLatin1String("status")).toInt(), 1);
        const QJsonArray list = answer.value(QLatin1String("value")).toArray();
        QVERIFY(list.size() >= 3);
        QCOMPARE(list.first().toObject().value(QLatin1String("type")).toString(), QStringLiteral("常规保养"));
        QVERIFY(!list.first().toObject().value(QLatin1String("id")).toString().isEmpty());
    }

    // The booking as the platform receives it: signed up to the item, with
    // and without remarks, and unsigned without an item.
    void bookings_data()
    {
        // type is what the history should report, the item's name or empty when no item is sent;
        // the first row's remarks hold '&', '=' and '#' to prove they survive query encoding.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("type");
        QTest::newRow("item and remarks") << "1"
                                          << "上午到店，A&B=1 #2"
                                          << "常规保养";
        QTest::newRow("item, no remarks") << "3" << QString() << "故障维修";
        QTest::newRow("no item, remarks") << QString() << "只想问问价格" << QString();
        QTest::newRow("no item, no remarks") << QString() << QString() << QString();
    }
    void bookings()
    {
        QFETCH(QString, item);
        QFETCH(QString, remarks);
        QFETCH(QString, type);
        const QString time = future(3);
        // With no item the seven-argument form is used, whose sixth argument carries the remarks;
        // with an item the item goes sixth and the remarks last.
        const QUrl url = item.isEmpty()
            ? NetURL::WantAdvisorRequestWithTime(time, 1024, QStringLiteral("王五"), QStringLiteral("13800138000"),
                                                 QStringLiteral("2"), remarks, QString())
            : NetURL::WantAdvisorRequestWithTime(time, 1024, QStringLiteral("王五"), QStringLiteral("13800138000"),
                                                 QStringLiteral("2"), item, QString(), remarks);
        // Logs the exact encoded URL, so a failing row shows what was signed and sent.
        qInfo("received: %s", url.toString(QUrl::FullyEncoded).toUtf8().constData());
        const QJsonObject answer = get(url);
        QVERIFY2(answer.value(QLatin1String("status")).toInt() == 1,
                 qPrintable(answer.value(QLatin1String("msg")).toString()));
        QCOMPARE(answer.value(QLatin1String("msg")).toString(), QStringLiteral("预约成功，我们会尽快与您联系"));
        // The fresh state file per row means this booking is the only one in the history.
        const QJsonArray list = history();
        QCOMPARE(list.size(), 1);
        const QJsonObject booked = list.first().toObject();
        QCOMPARE(booked.value(QLatin1String("type")).toString(), type);
        // Remarks that were never sent read back as an empty string.
        QCOMPARE(booked.value(QLatin1String("remarks")).toString(), remarks.isNull() ? QStringLiteral("") : remarks);
        QCOMPARE(booked.value(QLatin1String("time")).toString(), time);
        // A new booking starts out waiting for confirmation.
        QCOMPARE(booked.value(QLatin1String("status")).toString(), QStringLiteral("待确认"));
    }

    // Refusals say why and store nothing.
    void refusals_data()
    {
        // kind picks the one change made to an otherwise good booking in refusals; message is the
        // exact text the platform must answer with.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("signature tampered") << 0 << "签名错误";
        QTest::newRow("item without signature") << 1 << "签名错误";
        QTest::newRow("signed piece repeated after the signature") << 2 << "请求含有未签名的参数";
        QTest::newRow("unknown item") << 3 << "预约项目不存在";
        QTest::newRow("name null") << 4 << "请填写预约人姓名";
        QTest::newRow("people not a number") << 5 << "人数应为1到99之间的数字";
        QTest::newRow("date in the past") << 6 << "预约时间不能早于当前时间";
        QTest::newRow("no date") << 7 << "请选择预约日期";
        QTest::newRow("unknown store") << 8 << "该分店不存在";
        QTest::newRow("other enterprise") << 9 << "该企业不存在";
    }
    void refusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        const QString time = future(2);
        // Only the field that kind selects is made bad, so the refusal can come from nothing else.
        const QString name = kind == 4 ? QStringLiteral("null") : QStringLiteral("王五");
        const QString people = kind == 5 ? QStringLiteral("abc") : QStringLiteral("1");
        const QString itemId = kind == 3 ? QStringLiteral("999") : QStringLiteral("1");
        // kind 6 gives a long-past date and kind 7 an empty one.
        const QString when = kind == 6 ? QStringLiteral("2001-01-01 10:00") : kind == 7 ? QString() : time;
        // An empty shop leaves the store unset; kind 8 names one that does not exist.
        const QString shop = kind == 8 ? QStringLiteral("no-such-shop") : QString();
        // kind 9 asks for enterprise 7 instead of 1024.
        QUrl url = NetURL::WantAdvisorRequestWithTime(when, kind == 9 ? 7 : 1024, name, QStringLiteral("13800138000"),
                                                      people, itemId, shop, QString());
        // The edits below work on the encoded query, so they change a URL after it was signed.
        QString query = url.query(QUrl::FullyEncoded);
        if (kind == 0)
            query.replace(QStringLiteral("telephone=13800138000"), QStringLiteral("telephone=13900000000"));
        if (kind == 1)
            query = query.left(query.indexOf(QStringLiteral("&sign=")));
        if (kind == 2) // a signed piece given again after the signature
            query += QStringLiteral("&count=99");
        url = withQuery(url, query);
        const QJsonObject answer = get(url);
        // A refusal is status 0 with the exact message, and the empty history shows nothing was
        // stored.
        QCOMPARE(answer.value(QLatin1String("status")).toInt(), 0);
        QCOMPARE(answer.value(QLatin1String("msg")).toString(), message);
        QCOMPARE(history().size(), 0);
    }

    // What a person typed, as the platform takes it from the client's own
    // catalogue: control characters (a "\r\nBCC:" line above all), letters in the
    // telephone, a time already past or too far ahead are refused with a message
    // and leave the state file as it was; the edges just inside are taken.
    void typedFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("message"); // null: taken
        const QString name = QStringLiteral("王五");
        const QString phone = QStringLiteral("13800138000");
        const QString time = future(2);
        // now is read once when the rows are built, so the hour-ago and hour-ahead rows keep their
        // one-hour margin while the rows run.
        const QDateTime now = QDateTime::currentDateTime();
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
        QTest::newRow("CR/LF in the telephone") << name << "139\r\nBCC: x" << QString() << time << "手机号码格式不正确";
        QTest::newRow("letters in the telephone") << name << "1390000abcd" << QString() << time << "手机号码格式不正确";
        QTest::newRow("plus inside the telephone")
            << name << "139+00000000" << QString() << time << "手机号码格式不正确";
        QTest::newRow("telephone of five digits") << name << "12345" << QString() << time << "手机号码格式不正确";
        QTest::newRow("CR/LF in the name")
            << "王五\r\nBCC: x" << phone << QString() << time << "姓名不能含有换行或控制字符";
        QTest::newRow("line feed in the name")
            << "王\n五" << phone << QString() << time << "姓名不能含有换行或控制字符";
        // QChar(0) embeds a NUL in the middle of the name.
        QTest::newRow("NUL in the name") << QStringLiteral("王") + QChar(0) + QStringLiteral("五") << phone << QString()
                                         << time << "姓名不能含有换行或控制字符";
        QTest::newRow("CR/LF in the remarks")
            << name << phone << "上午到店\r\nBCC: x" << time << "备注不能含有控制字符";
        QTest::newRow("escape in the remarks") << name << phone << "\x1b[31m红字" << time << "备注不能含有控制字符";
        QTest::newRow("line separator in the remarks")
            << name << phone << QStringLiteral("上午") + QChar(0x2028) + QStringLiteral("到店") << time
            << "备注不能含有控制字符";
        QTest::newRow("an hour ago") << name << phone << QString() << now.addSecs(-3600).toString(format)
                                     << "预约时间不能早于当前时间";
        // One day past the limit is refused, while the 180-day row below is the edge just inside
        // and is taken.
        QTest::newRow("181 days ahead") << name << phone << QString()
                                        << now.addDays(181).toString(QStringLiteral("yyyy-MM-dd 10:00"))
                                        << "只能预约180天以内的日期";
        // A far-future year must hit the same 180-day limit, not slip past a date check.
        QTest::newRow("year 9999") << name << phone << QString() << "9999-12-31 10:00"
                                   << "只能预约180天以内的日期";
        // Rows with a null message must be taken.
        QTest::newRow("an hour ahead") << name << phone << QString() << now.addSecs(3600).toString(format) << QString();
        QTest::newRow("180 days ahead") << name << phone << QString()
                                        << now.addDays(180).toString(QStringLiteral("yyyy-MM-dd 10:00")) << QString();
        // Plus and hyphens used as separators are allowed, unlike a plus inside the number.
        QTest::newRow("telephone with + and -") << name << "+86-139-1234-5678" << QString() << time << QString();
        // The form's remarks box takes several lines.
        QTest::newRow("remarks on two lines") << name << phone << "上午到店\n请准备茶水" << time << QString();
    }
    void typedFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, telephone);
        QFETCH(QString, remarks);
        QFETCH(QString, time);
        QFETCH(QString, message);
        // The state file's digest before the request; a refused row must leave the same digest.
        const QByteArray before = StateFile::digest(m_db);
        // An empty digest would mean no state file, and two empty digests would prove nothing.
        QVERIFY(!before.isEmpty());
        // People 1, item 1 and no store, so only the typed fields can cause a refusal.
        const QJsonObject answer = get(NetURL::WantAdvisorRequestWithTime(
            time, 1024, name, telephone, QStringLiteral("1"), QStringLiteral("1"), QString(), remarks));
        if (message.isNull()) {
            QVERIFY2(answer.value(QLatin1String("status")).toInt() == 1,
                     qPrintable(answer.value(QLatin1String("msg")).toString()));
            const QJsonArray list = history();
            QCOMPARE(list.size(), 1);
            QCOMPARE(list.first().toObject().value(QLatin1String("remarks")).toString(),
                     remarks.isNull() ? QStringLiteral("") : remarks);
            QCOMPARE(list.first().toObject().value(QLatin1String("time")).toString(), time);
            // A taken row has its remarks and time read back unchanged and skips the refusal
            // checks.
            return;
        }
        QCOMPARE(answer.value(QLatin1String("status")).toInt(), 0);
        QCOMPARE(answer.value(QLatin1String("msg")).toString(), message);
        QCOMPARE(StateFile::digest(m_db), before);
        QCOMPARE(history().size(), 0);
    }

    // The device's bookings and the user's, newest first, ten a page.
    void historyOfUserAndDevice()
    {
        // Twelve bookings 1 to 12 days ahead, with remarks 第0次 to 第11次, made on this device
        // without a user set.
        for (int i = 0; i < 12; ++i) {
            const QUrl url = NetURL::WantAdvisorRequestWithTime(future(1 + i), 1024, QStringLiteral("客户%1").arg(i),
                                                                QStringLiteral("13800138000"), QStringLiteral("1"),
                                                                QStringLiteral("第%1次").arg(i), QString());
            QCOMPARE(get(url).value(QLatin1String("status")).toInt(), 1);
        }
        // Newest first: page one runs from 第11次 down to 第2次, page two holds 第1次 and 第0次, and page
        // three is empty.
        const QJsonArray first = history(1);
        QCOMPARE(first.size(), 10);
        QCOMPARE(first.first().toObject().value(QLatin1String("remarks")).toString(), QStringLiteral("第11次"));
        QCOMPARE(first.last().toObject().value(QLatin1String("remarks")).toString(), QStringLiteral("第2次"));
        const QJsonArray second = history(2);
        QCOMPARE(second.size(), 2);
        QCOMPARE(second.last().toObject().value(QLatin1String("remarks")).toString(), QStringLiteral("第0次"));
        QCOMPARE(history(3).size(), 0);

        // Another device sees none of them; a logged-in user sees theirs on any device.
        Defaults::setValue(QStringLiteral("DEVICE_ID"), QStringLiteral("OTHER-DEVICE"));
        QCOMPARE(history(1).size(), 0);
        // A delegate whose user id is 10001 makes the booking and history URLs name a user; get
        // adds a token only if that id was the one logged in during init.
        LumenarAppDelegate app;
        app.setUserModel(std::make_unique<UserModel>());
        app.userModel()->setUserId(QStringLiteral("10001"));
        const QUrl mine =
            NetURL::WantAdvisorRequestWithTime(future(20), 1024, QStringLiteral("会员"), QStringLiteral("13800138000"),
                                               QStringLiteral("1"), QStringLiteral("会员预约"), QString());
        QCOMPARE(get(mine).value(QLatin1String("status")).toInt(), 1);
        // The member's single booking is visible from the other device.
        QCOMPARE(history(1).size(), 1);
        // Back on the test home's device, the device's twelve and the member's one make thirteen:
        // ten on page one, newest being the member booking, and three on page two.
        Defaults::setValue(QStringLiteral("DEVICE_ID"), QString::fromLatin1(TestHome::kDeviceId));
        const QJsonArray both = history(1);
        QCOMPARE(both.size(), 10);
        QCOMPARE(both.first().toObject().value(QLatin1String("remarks")).toString(), QStringLiteral("会员预约"));
        QCOMPARE(history(2).size(), 3);
    }
};

// Runs the whole client against a DemoProcess: the delegate launches, books through the menu and
// the form, then reads the booking back from the history screen.
class TestBookingE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;

    NavigationController *centre() const
    {
        // The swipe controller's root is the screen the menu replaces; null until launch builds
        // the swipe controller.
        RSwipeViewController *c = m_app->swipeViewController();
        return c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("state.sqlite"))));
        m_platform->pointClientHere();
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->didFinishLaunching();
        // Launch finishes asynchronously; no screen is touched before isLaunchComplete.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
    }
    void cleanup()
    {
        // Sheets are closed while the app that opened them still exists, then app, platform and
        // home go in reverse of init.
        for (ActionSheet *sheet : ActionSheet::visibleSheets())
            sheet->close();
        m_app.reset();
        m_platform.reset();
        m_home.reset();
    }

    void bookFromTheMenuAndFindItInTheHistory()
    {
        // The menu is used only once the swipe controller exists and has stopped sliding.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->swipeViewController() && !m_app->swipeViewController()->isSliding(), kWaitMs);
        QVERIFY(chooseMenuEntry(m_app->leftController(), QStringLiteral("预约保养")));
        QTRY_VERIFY_WITH_TIMEOUT(centre() && qobject_cast<WantAdvisorViewController *>(centre()->rootViewController()),
                                 kWaitMs);
        // Taps count once the new screen has slid into place.
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->swipeViewController()->isSliding(), kWaitMs);
        auto *form = qobject_cast<WantAdvisorViewController *>(centre()->rootViewController());
        QCOMPARE(form->titleText(), QStringLiteral("预约保养"));
        // At least three, since the demo catalogue may hold more items than the test checks.
        QTRY_VERIFY_WITH_TIMEOUT(form->modelArray().size() >= 3, kWaitMs);
        QCOMPARE(form->itemLabel()->text(), QStringLiteral("常规保养"));
        // A probe on the form's own notice view, not the delegate's, catches the success message.
        NoticeProbe own(form->noticeView());

        // The date from the panel, the second item from the list.
        form->dateBtnPressed();
        // Five days ahead at 14:30, inside the 180-day window the platform enforces.
        form->datePanel()->setDate(QDateTime(QDate::currentDate().addDays(5), QTime(14, 30)));
        QTest::mouseClick(form->datePanel()->doneButton(), Qt::LeftButton);
        form->itemBtnPressed();
        QTRY_VERIFY(form->itemList() && form->itemList()->rowButton(1));
        QPushButton *second = form->itemList()->rowButton(1);
        // The second row's button must be visible with a non-empty rect before a click can land on
        // it.
        QTRY_VERIFY(second->isVisible() && !second->rect().isEmpty());
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(form->itemLabel()->text(), QStringLiteral("首次保养"));
        form->nameField()->setText(QStringLiteral("李明"));
        form->mobileField()->setText(QStringLiteral("13912345678"));
        form->remarksView()->setText(QStringLiteral("空调有异味"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(own.shown(QStringLiteral("预约成功，我们会尽快与您联系")), kWaitMs);
        // Exactly one action sheet follows the accepted booking.
        QTRY_COMPARE(ActionSheet::visibleSheets().size(), 1);
        QVERIFY(form->bookedEvent());
        // Copied so later checks compare against the event as it was booked.
        const AppointmentEvent made = *form->bookedEvent();
        ActionSheet::visibleSheets().first()->clickButton(2);

        // The form's right button opens the history on top of the form.
        QTest::mouseClick(form->right_Button(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AdvisorHistoryViewController *>(centre()->topViewController()), kWaitMs);
        auto *history = qobject_cast<AdvisorHistoryViewController *>(centre()->topViewController());
        QTRY_COMPARE_WITH_TIMEOUT(history->count(), 1, kWaitMs);
        const AdvisorHistoryModel *booked = history->modelAt(0);
        QCOMPARE(booked->type(), QStringLiteral("首次保养"));
        QCOMPARE(booked->remarks(), QStringLiteral("空调有异味"));
        // The time comes back as yyyy-MM-dd HH:mm, the same text the panel's chosen date formats
        // to.
        QCOMPARE(
            booked->time(),
            QDateTime(QDate::currentDate().addDays(5), QTime(14, 30)).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        // Exported from the history it is the same calendar entry, at the
        // store's address the platform knows.
        const std::optional<AppointmentEvent> again = AppointmentEvent::fromHistory(*booked);
        QVERIFY(again);
        QCOMPARE(again->uid, made.uid);
        QVERIFY(!booked->address().isEmpty());
        // The form got the address from its store-detail request; it must match what the history
        // returns.
        QCOMPARE(made.address, booked->address());
        QVERIFY(!history->emptyView()->isVisible());
        QTRY_VERIFY(history->tableView()->cellForRow(0));
        auto *cell = qobject_cast<HistoryCell *>(history->tableView()->cellForRow(0));
        QVERIFY(cell);
        QCOMPARE(cell->typeLabel()->text(), QStringLiteral("预约类型：首次保养"));
        QCOMPARE(cell->statuLabel()->text(), QStringLiteral("预约状态：待确认"));
        // The remarks label ends in three spaces, which the comparison keeps.
        QCOMPARE(cell->remarksLabel()->text(), QStringLiteral("备注：空调有异味   "));
    }
};

LUMENAR_TEST(TestBookingRoutes)
LUMENAR_TEST(TestBookingE2E)

#include "tst_bookingdemo.moc"
