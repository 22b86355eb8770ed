// The contact modules on the demo platform. The platform's own operations:
// the insurance numbers and the appointment tips of the enterprise, refused
// for another one. Then the client from the menu: the insurance numbers
// with a call offered, the introduction from the start-up profile, the
// feedback handed over, and the help opened for an item.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/MenuEntry.h"
#include "support/NoticeProbe.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/ReruLeft_ViewController.h"
#include "app/RSwipeViewController.h"
#include "contact/AboutUsViewController.h"
#include "contact/FeedbackViewController.h"
#include "contact/HelpViewController.h"
#include "contact/IntroductionViewController.h"
#include "contact/VTFeedBackViewController.h"
#include "contact/VTInsureTelViewController.h"
#include "platform/ActionSheet.h"
#include "platform/Analytics.h"
#include "platform/Defaults.h"
#include "platform/UrlOpener.h"
#include "service/NetURL.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/ScrollTableView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

namespace {
}

class TestContactRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    QNetworkAccessManager m_network;

    // Same as the questions test's get but with no Authorization header. These routes are read
    // without a session.
    QJsonObject get(const QUrl &url)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        QNetworkReply *reply = m_network.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(kWaitMs);
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return body;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("contact.sqlite"))));
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), m_platform->origin());
        // Reset to 1024 in every init, because appointmentTips switches it to 77.
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
    }

    void cleanup()
    {
        m_platform.reset();
        m_home.reset();
    }

    void insuranceNumbers()
    {
        const QJsonObject body = get(NetURL::VantaGetInsuranceTelWithId(1024));
        QCOMPARE(body.value(QLatin1String("status")).toInt(), 1);
        const QJsonArray list = body.value(QLatin1String("value")).toArray();
        // At least five entries, each with a non-empty unit and telephone.
        QVERIFY(list.size() >= 5);
        for (const QJsonValue &entry : list) {
            QVERIFY(!entry.toObject().value(QLatin1String("unit")).toString().isEmpty());
            QVERIFY(!entry.toObject().value(QLatin1String("telephone")).toString().isEmpty());
        }
        const QJsonObject other = get(NetURL::VantaGetInsuranceTelWithId(77));
        QCOMPARE(other.value(QLatin1String("status")).toInt(), 0);
        // Another enterprise is refused with status 0 and an explanatory message.
        QCOMPARE(other.value(QLatin1String("msg")).toString(), QStringLiteral("该企业不存在"));
    }

    // Tips by item, one without a body among them.
    void appointmentTips()
    {
        const QJsonObject body = get(NetURL::reserveTipsURL());
        QCOMPARE(body.value(QLatin1String("status")).toInt(), 1);
        const QJsonArray tips = body.value(QLatin1String("value")).toArray();
        QVERIFY(tips.size() >= 4);
        QStringList ids;
        bool emptyBody = false;
        for (const QJsonValue &tip : tips) {
            ids << tip.toObject().value(QLatin1String("id")).toString();
            QVERIFY(!tip.toObject().value(QLatin1String("category")).toString().isEmpty());
            // Becomes true once any tip has an empty desc, and stays true after that.
            emptyBody = emptyBody || tip.toObject().value(QLatin1String("desc")).toString().isEmpty();
        }
        QVERIFY(emptyBody);
        // The set of ids is as large as the list only when no id repeats.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        // reserveTipsURL takes no enterprise argument. After VANTA_ID changes, the newly built URL
        // is expected to be refused.
        Defaults::setValue(QStringLiteral("VANTA_ID"), 77);
        QCOMPARE(get(NetURL::reserveTipsURL()).value(QLatin1String("status")).toInt(), 0);
    }
};

LUMENAR_TEST(TestContactRoutes)

class TestContactE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;
    NoticeProbe m_notices;

    NavigationController *centre() const
    {
        RSwipeViewController *c = m_app->swipeViewController();
        return c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
    }

    // The navigation root cast to Screen. It is null while the centre is missing or shows another
    // kind of screen, so QTRY can poll for it.
    template <typename Screen>
    Screen *centreScreen() const
    {
        NavigationController *nav = centre();
        return nav ? qobject_cast<Screen *>(nav->rootViewController()) : nullptr;
    }

    // Chooses the menu row with that text.
    bool choose(const QString &text)
    {
        RSwipeViewController *c = m_app->swipeViewController();
        // Opens the left menu only when it is not already shown, then chooses the row.
        if (!c->showLeft())
            c->showLeftViewController();
        return chooseMenuEntry(m_app->leftController(), text);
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
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
        m_notices.clear();
        m_notices.watch(m_app->messageView());
        // Waits until launch sliding has finished, so the first menu touch counts.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->swipeViewController() && !m_app->swipeViewController()->isSliding(), kWaitMs);
    }

    void cleanup()
    {
        m_app.reset();
        m_platform.reset();
        m_home.reset();
    }

    void contactModulesFromTheMenu()
    {
        // Insurance numbers, and a call offered for one.
        QVERIFY(choose(QStringLiteral("保险报案")));
        QTRY_VERIFY_WITH_TIMEOUT(centreScreen<VTInsureTelViewController>(), kWaitMs);
        auto *insurance = centreScreen<VTInsureTelViewController>();
        QCOMPARE(insurance->titleText(), QStringLiteral("保险报案"));
        QTRY_VERIFY_WITH_TIMEOUT(insurance->vtTelTableView()->numberOfRows() >= 5, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->swipeViewController()->isSliding(), kWaitMs);
        // Cleared first so that the only URL recorded is the call made below.
        UrlOpener::clearOpened();
        Touch::tap(insurance->vtTelTableView(), insurance->vtTelTableView()->rectForRow(0).center());
        QCOMPARE(ActionSheet::visibleSheets().size(), 1);
        // The sheet's first button shows row 0's telephone. Clicking it must open exactly one tel:
        // URL for that number.
        const QString number = ActionSheet::visibleSheets().first()->buttonTitleAtIndex(0);
        QCOMPARE(number, insurance->telMuArray().at(0).toObject().value(QLatin1String("telephone")).toString());
        ActionSheet::visibleSheets().first()->clickButton(0);
        QCOMPARE(UrlOpener::opened(), QList<QUrl>{QUrl(QStringLiteral("tel:") + number)});

        // The introduction from the profile fetched at start-up.
        QVERIFY(choose(QStringLiteral("集团介绍")));
        QTRY_VERIFY_WITH_TIMEOUT(centreScreen<IntroductionViewController>(), kWaitMs);
        auto *intro = centreScreen<IntroductionViewController>();
        // The name shows after the profile has been read, so it is polled. The introduction text
        // is checked only at its start.
        QTRY_COMPARE_WITH_TIMEOUT(intro->inNameLabel()->text(), QStringLiteral("鹿鸣汽车集团"), kWaitMs);
        QVERIFY(intro->inIntroductionLabel()->text().startsWith(QStringLiteral("鹿鸣汽车集团成立于2003年")));

        // Feedback handed over.
        QVERIFY(choose(QStringLiteral("意见反馈")));
        QTRY_VERIFY_WITH_TIMEOUT(centreScreen<FeedbackViewController>(), kWaitMs);
        // Touches count once the new screen has slid into place.
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->swipeViewController()->isSliding(), kWaitMs);
        VTFeedBackViewController *form = centreScreen<FeedbackViewController>()->feBKFeedBackViewCon();
        // The text and a sex choice are entered between beginEditing and endEditing, before
        // submitting.
        form->beginEditing();
        form->textView()->insertPlainText(QStringLiteral("希望增加夜间保养时段"));
        form->chooseSex(1);
        form->endEditing();
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        // Checked without waiting, so the success notice must already show when the click returns.
        QVERIFY(m_notices.shown(QStringLiteral("提交成功！")));
        QFile log(Analytics::logPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The submitted text must appear in the analytics log file.
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("希望增加夜间保养时段")));

        // The help, as a booking form opens it for its item.
        QVERIFY(choose(QStringLiteral("关于我们")));
        QTRY_VERIFY_WITH_TIMEOUT(centreScreen<AboutUsViewController>(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->swipeViewController()->isSliding(), kWaitMs);
        // Opened for item 2 and pushed onto the centre navigation, as a booking form would open
        // it.
        auto *help = new HelpViewController(QStringLiteral("2"));
        centre()->pushViewController(help, true);
        QTRY_VERIFY_WITH_TIMEOUT(help->modelArray().size() >= 4, kWaitMs);
        for (const helpModel &tip : help->modelArray())
            QCOMPARE(tip.open(), tip.Id() == QStringLiteral("2"));
        QTest::mouseClick(help->backBtn(), Qt::LeftButton);
        // The back button pops the help, leaving the About Us screen alone on the stack.
        QTRY_COMPARE_WITH_TIMEOUT(centre()->count(), 1, kWaitMs);
    }
};

LUMENAR_TEST(TestContactE2E)

#include "tst_contact_e2e.moc"
