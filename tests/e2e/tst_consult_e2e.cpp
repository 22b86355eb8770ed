// Questions and answers on the demo platform. The platform's own operations:
// the sample questions in pages, threads with ten first answers and more
// behind them, nine, or none, signed asking and answering that refuse bad
// signatures and empty texts and keep what they store. Then the client: the
// menu's questions entry, a question asked that shows at the top of the
// list, and a reply that shows in its thread.
#include "support/DemoProcess.h"
#include "support/WaitTimes.h"
#include "support/MenuEntry.h"
#include "support/NoticeProbe.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"
#include "support/Touch.h"

#include "app/LumenarAppDelegate.h"
#include "app/NavigationController.h"
#include "app/PhoneWindow.h"
#include "app/ReruLeft_ViewController.h"
#include "app/RSwipeViewController.h"
#include "consult/AnswerDetailCell.h"
#include "consult/ConsultInputBar.h"
#include "consult/VTQuestionCell.h"
#include "consult/VT_ReAdvisory_ViewController.h"
#include "consult/Vt_Answer_ViewController.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "service/NetURL.h"
#include "util/DateText.h"
#include "util/MessageView.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/GrowingTextView.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>

namespace {

// Collects the string under key from each object of list, in list order, so the result always has
// one entry per element. Where the key is missing or its value is not a string,
// QJsonValue::toString gives an empty string for that entry.
QStringList texts(const QJsonArray &list, const char *key)
{
    QStringList out;
    for (const QJsonValue &v : list)
        out << v.toObject().value(QLatin1String(key)).toString();
    return out;
}

} // namespace

// The platform's question and answer operations, through the client's own
// request catalogue (which signs them).
class TestAskRoutes : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Created anew in each init and released in cleanup, so every test function runs against its
    // own home and platform process.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    // A single manager serves every request of the test object. Its replies are waited on one at a
    // time in get.
    QNetworkAccessManager m_network;
    // The session tokens of the sample users, by user id.
    QHash<QString, QString> m_tokens;

    // Sent with the session token of the user the URL names, as the client does.
    QJsonObject get(const QUrl &url)
    {
        // AlwaysNetwork keeps a cached reply from standing in for a fresh one. Tests read the same
        // URL before and after a change and expect the change to show.
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // The token is looked up by the userid query item. A URL without userid, or naming a user
        // not logged in, goes out with no Authorization header.
        const QString user = QUrlQuery(url).queryItemValue(QStringLiteral("userid"));
        if (m_tokens.contains(user))
            request.setRawHeader("Authorization", "Bearer " + m_tokens.value(user).toLatin1());
        QNetworkReply *reply = m_network.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        // Waits only while the reply is still open, for at most kWaitMs. A reply that is still
        // unfinished after that is read as it stands.
        if (!reply->isFinished())
            done.wait(kWaitMs);
        // An empty or unparsable body gives an empty object, and its status then reads as 0.
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return body;
    }

    // Logs in the two sample accounts, one by phone number and one by e-mail, with the shared
    // password. Each token is stored under the userId the login returns, so get can sign later
    // requests for that user.
    void logInSampleUsers()
    {
        // Set before any login request is made. init calls this only after the platform has
        // started.
        Defaults::setValue(QStringLiteral("ACCOUNT_ORIGIN"), m_platform->origin());
        m_tokens.clear();
        for (const QString &account : {QStringLiteral("13800138000"), QStringLiteral("demo@luming-auto.example.cn")}) {
            const QJsonObject user = get(NetURL::VantaGetLoginWithEmail(account, QStringLiteral("demo123")))
                                         .value(QLatin1String("value"))
                                         .toObject();
            // The token is the kvuser field of the login's value object.
            m_tokens.insert(user.value(QLatin1String("userId")).toString(),
                            user.value(QLatin1String("kvuser")).toString());
        }
    }

    // Joins the platform origin, /api.php? and query, then reads the result as already encoded.
    // Callers must therefore percent-encode any reserved characters in query themselves.
    QUrl api(const QString &query) const
    {
        return QUrl::fromEncoded((m_platform->origin() + QStringLiteral("/api.php?") + query).toUtf8());
    }

    // Page page of enterprise 1024's question list, taken from value.list. A missing list gives an
    // empty array, which is how page 4 reads as empty.
    QJsonArray questionPage(int page)
    {
        return get(NetURL::VantaGetQustionPage(page, QStringLiteral("1024")))
            .value(QLatin1String("value"))
            .toObject()
            .value(QLatin1String("list"))
            .toArray();
    }

    // The thread of question id: the question fields together with its first page of answers under
    // answerlist.
    QJsonObject thread(const QString &id)
    {
        return get(NetURL::VantaGetQustionInfoWithId(id)).value(QLatin1String("value")).toObject();
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        // Each test function, and each data row, starts a platform on ask.sqlite in the shared
        // temporary folder.
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("ask.sqlite"))));
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), m_platform->origin());
        // Runs after CONTENT_ORIGIN is set and the platform is up, so the tokens belong to this
        // process.
        logInSampleUsers();
    }

    void cleanup()
    {
        // The platform goes first so that it lets go of the database before the file is removed.
        m_platform.reset();
        m_home.reset();
        // m_dir lives as long as the test object. Removing the file makes the next init start over
        // from the samples, so one test's questions do not show in another's.
        QFile::remove(m_dir.filePath(QStringLiteral("ask.sqlite")));
    }

    // Three pages of sample questions, newest first, with editor badges,
    // referers and times from minutes to days ago; then an empty page.
    void samplePages()
    {
        const QJsonArray one = questionPage(1);
        const QJsonArray two = questionPage(2);
        const QJsonArray three = questionPage(3);
        QCOMPARE(one.size(), 10);
        QCOMPARE(two.size(), 10);
        // Three pages of 10, 10 and fewer than 10 means between 21 and 29 sample questions.
        QVERIFY(three.size() > 0 && three.size() < 10);
        QCOMPARE(questionPage(4).size(), 0);
        QJsonArray all = one;
        for (const QJsonValue &v : two)
            all.append(v);
        for (const QJsonValue &v : three)
            all.append(v);
        QStringList times = texts(all, "question_time");
        QStringList sorted = times;
        // Sorted in descending order as text. The list as returned must already match it, so
        // newest-first order holds for the strings as they compare.
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        QCOMPARE(times, sorted);
        QVERIFY(texts(all, "isedit").contains(QStringLiteral("1")));
        QVERIFY(texts(all, "isedit").contains(QStringLiteral("0")));
        const QStringList referers = texts(all, "referer");
        QVERIFY(QSet<QString>(referers.begin(), referers.end()).size() >= 3);
        QStringList relative;
        for (const QString &t : times)
            relative << DateText::intervalSinceNow(t);
        // Only the first, newest entry is required to read in minutes. At least two entries must
        // read in hours and five in days.
        QVERIFY(relative.first().endsWith(QStringLiteral("分钟前")));
        QVERIFY(relative.filter(QStringLiteral("小时前")).size() >= 2);
        QVERIFY(relative.filter(QStringLiteral("天前")).size() >= 5);
        // Every field the list reads comes as text.
        for (const char *key : {"id", "question", "usernick", "question_time", "reply_total", "accept_total", "tags",
                                "isedit", "referer"})
            QVERIFY2(one.first().toObject().value(QLatin1String(key)).isString(), key);
        // An unknown enterprise is refused.
        QCOMPARE(get(NetURL::VantaGetQustionPage(1, QStringLiteral("77"))).value(QLatin1String("status")).toInt(), 0);
    }

    // The threads the client's paging depends on.
    void sampleThreads()
    {
        // Keyed by reply_total. insert overwrites, so for a count shared by several questions only
        // the last one seen is kept; any of them serves.
        QMap<int, QString> byAnswers;
        for (int page = 1; page <= 3; ++page) {
            for (const QJsonValue &v : questionPage(page))
                byAnswers.insert(v.toObject().value(QLatin1String("reply_total")).toString().toInt(),
                                 v.toObject().value(QLatin1String("id")).toString());
        }
        QVERIFY(byAnswers.contains(0));
        QVERIFY(byAnswers.contains(9));
        // lastKey is the largest answer count among the three pages. Between 11 and 19 forces the
        // thread onto exactly two answer pages.
        const int most = byAnswers.lastKey();
        QVERIFY(most > 10 && most < 20);

        const QJsonObject big = thread(byAnswers.value(most));
        QCOMPARE(big.value(QLatin1String("answerlist")).toArray().size(), 10);
        QCOMPARE(big.value(QLatin1String("reply_total")).toString().toInt(), most);
        const QJsonArray second =
            get(NetURL::VantaGetAnswerListWithPage(2, byAnswers.value(most))).value(QLatin1String("value")).toArray();
        // For example, with 14 answers the thread holds 10, page 2 holds 4 and page 3 holds none.
        // The 14 answer ids must then all be distinct.
        QCOMPARE(second.size(), most - 10);
        QCOMPARE(get(NetURL::VantaGetAnswerListWithPage(3, byAnswers.value(most)))
                     .value(QLatin1String("value"))
                     .toArray()
                     .size(),
                 0);
        // Pages do not repeat answers.
        QStringList ids =
            texts(big.value(QLatin1String("answerlist")).toArray(), "answer_id") + texts(second, "answer_id");
        // A repeated answer, or a first-page answer also on page 2, would shrink the set below
        // most.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), most);

        // Nine answers fit in the first page, and an unanswered thread still carries its question
        // text.
        QCOMPARE(thread(byAnswers.value(9)).value(QLatin1String("answerlist")).toArray().size(), 9);
        const QJsonObject none = thread(byAnswers.value(0));
        QCOMPARE(none.value(QLatin1String("answerlist")).toArray().size(), 0);
        QVERIFY(!none.value(QLatin1String("question")).toString().isEmpty());

        const QJsonObject unknown = get(NetURL::VantaGetQustionInfoWithId(QStringLiteral("999999")));
        QCOMPARE(unknown.value(QLatin1String("status")).toInt(), 0);
        // For an unknown question, value is an empty string rather than an object.
        QCOMPARE(unknown.value(QLatin1String("value")).toString(), QString());
    }

    // Asking and answering need the client's signature; empty texts are
    // refused with a message; what is stored shows in later lists and
    // survives a restart.
    void askAndAnswer()
    {
        // Spaces, &, =, ?, % and non-ASCII characters check that the question survives both
        // signing and query encoding.
        const QString text = QStringLiteral("周末 试驾 & 保养=一起做? 100%");
        // Unsigned, or signed over something else: refused.
        QUrl unsigned_ = NetURL::VantaTWandvantaId(QStringLiteral("1024"), QStringLiteral("鹿鸣汽车集团"), text);
        // Cutting at &sign= keeps every item before the signature and drops the signature and
        // anything after it.
        QString cut = QString::fromLatin1(unsigned_.toEncoded());
        cut.truncate(cut.indexOf(QStringLiteral("&sign=")));
        QCOMPARE(get(QUrl::fromEncoded(cut.toLatin1())).value(QLatin1String("msg")).toString(),
                 QStringLiteral("签名错误"));
        // The signature is left in place but the enterprise id is changed, so it no longer matches
        // the signed text.
        QUrl tampered = QUrl::fromEncoded(QString::fromLatin1(unsigned_.toEncoded())
                                              .replace(QStringLiteral("vantaid=1024"), QStringLiteral("vantaid=1025"))
                                              .toLatin1());
        QCOMPARE(get(tampered).value(QLatin1String("status")).toInt(), 0);

        // A text of spaces only is refused, so the platform checks the text after trimming, not
        // just whether it is empty.
        const QJsonObject blank = get(
            NetURL::VantaTWandvantaId(QStringLiteral("1024"), QStringLiteral("鹿鸣汽车集团"), QStringLiteral("   ")));
        QCOMPARE(blank.value(QLatin1String("status")).toInt(), 0);
        QCOMPARE(blank.value(QLatin1String("msg")).toString(), QStringLiteral("提问内容不能为空"));

        const QJsonObject asked =
            get(NetURL::VantaTWandvantaId(QStringLiteral("1024"), QStringLiteral("鹿鸣汽车集团"), text));
        QCOMPARE(asked.value(QLatin1String("status")).toInt(), 1);
        QVERIFY(!asked.value(QLatin1String("msg")).toString().isEmpty());
        // The question just asked is the newest, so it must head page 1. An anonymous question
        // gets the nickname 手机网友0001 and no replies.
        const QJsonObject top = questionPage(1).first().toObject();
        QCOMPARE(top.value(QLatin1String("question")).toString(), text);
        QCOMPARE(top.value(QLatin1String("reply_total")).toString(), QStringLiteral("0"));
        QCOMPARE(top.value(QLatin1String("usernick")).toString(), QStringLiteral("手机网友0001"));
        const QString id = top.value(QLatin1String("id")).toString();

        // A logged-in user asks under the account's nickname.
        const QJsonObject byUser = get(NetURL::VantaTWWithUserId(
            QStringLiteral("10001"), QStringLiteral("1024"), QStringLiteral("鹿鸣汽车集团"), QStringLiteral("第二问")));
        QCOMPARE(byUser.value(QLatin1String("status")).toInt(), 1);
        QCOMPARE(questionPage(1).first().toObject().value(QLatin1String("usernick")).toString(),
                 QStringLiteral("鹿鸣车友"));

        const QJsonObject empty = get(NetURL::VantaAmswerWithquestionid(id, QStringLiteral(" ")));
        QCOMPARE(empty.value(QLatin1String("status")).toInt(), 0);
        QCOMPARE(empty.value(QLatin1String("msg")).toString(), QStringLiteral("回复内容不能为空"));
        // Answering a question that does not exist is refused even with a valid text.
        QCOMPARE(get(NetURL::VantaAmswerWithquestionid(QStringLiteral("999999"), QStringLiteral("x")))
                     .value(QLatin1String("status"))
                     .toInt(),
                 0);
        // Answered as user 10002, whose nickname 小鹿 must show on the stored answer.
        const QJsonObject answered =
            get(NetURL::VantaAmswerWithUserId(QStringLiteral("10002"), id, QStringLiteral("可以，一起做")));
        QCOMPARE(answered.value(QLatin1String("status")).toInt(), 1);
        const QJsonArray answers = thread(id).value(QLatin1String("answerlist")).toArray();
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().toObject().value(QLatin1String("answer")).toString(), QStringLiteral("可以，一起做"));
        QCOMPARE(answers.first().toObject().value(QLatin1String("answer_nick")).toString(), QStringLiteral("小鹿"));

        // Kept across a restart, and the samples are not added twice.
        const int before = questionPage(1).size() + questionPage(2).size() + questionPage(3).size();
        // Assigning a new DemoProcess destroys the old one. The new one is then started on the
        // same file, without cleanup removing it in between.
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("ask.sqlite"))));
        // Set again so that later URLs point at the new process's origin.
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), m_platform->origin());
        // The totals must match exactly. Sample questions inserted again at start-up would raise
        // the count, and losing the two asked questions would lower it.
        QCOMPARE(questionPage(1).size() + questionPage(2).size() + questionPage(3).size(), before);
        QCOMPARE(thread(id).value(QLatin1String("answerlist")).toArray().size(), 1);
    }

    // The signature vouches only for the text before it: a piece appended after
    // a valid signature may not name the author, repeat a signed key or add a
    // second signature. Such a request is refused and stores nothing.
    void piecesAfterTheSignature_data()
    {
        // answer picks the route under test: an answer to question 3024, or a question to
        // enterprise 1024. appended is glued onto the encoded, signed URL.
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QString>("nick"); // empty: refused
        // The first row of each kind, with nothing appended, must succeed under the anonymous
        // nickname. This shows that only the appended piece causes the other rows to be refused.
        QTest::newRow("question as is") << false << QByteArray() << QStringLiteral("手机网友0001");
        QTest::newRow("question, user after") << false << QByteArray("&userid=10001") << QString();
        QTest::newRow("question, text again") << false << QByteArray("&question=%E6%8D%A2") << QString();
        QTest::newRow("question, second sign") << false << QByteArray("&sign=0") << QString();
        // Even a bare key with no value after the signature must be refused.
        QTest::newRow("question, key only") << false << QByteArray("&userid") << QString();
        QTest::newRow("answer as is") << true << QByteArray() << QStringLiteral("手机网友0001");
        QTest::newRow("answer, user after") << true << QByteArray("&userid=10001") << QString();
    }

    void piecesAfterTheSignature()
    {
        QFETCH(bool, answer);
        QFETCH(QByteArray, appended);
        QFETCH(QString, nick);
        // The data tag makes the text unique per row, so the search below finds only this row's
        // entry.
        const QString text = QStringLiteral("签名之后 %1").arg(QString::fromLatin1(QTest::currentDataTag()));
        const QString questionId = QStringLiteral("3024");
        const QUrl url = answer
            ? NetURL::VantaAmswerWithquestionid(questionId, text)
            : NetURL::VantaTWandvantaId(QStringLiteral("1024"), QStringLiteral("鹿鸣汽车集团"), text);
        // Appended as raw bytes after encoding, so the piece reaches the platform exactly as
        // written.
        const QJsonObject reply = get(QUrl::fromEncoded(url.toEncoded() + appended));
        // A non-empty expected nick means the request must be accepted, an empty one that it must
        // be refused. Either way the reply carries a message.
        QCOMPARE(reply.value(QLatin1String("status")).toInt(), nick.isEmpty() ? 0 : 1);
        QVERIFY(!reply.value(QLatin1String("msg")).toString().isEmpty());

        // Only page 1 of the questions is searched, because an accepted question becomes the
        // newest.
        const QJsonArray stored =
            answer ? thread(questionId).value(QLatin1String("answerlist")).toArray() : questionPage(1);
        const char *textKey = answer ? "answer" : "question";
        const char *nickKey = answer ? "answer_nick" : "usernick";
        QStringList nicks;
        for (const QJsonValue &v : stored) {
            if (v.toObject().value(QLatin1String(textKey)).toString() == text)
                nicks << v.toObject().value(QLatin1String(nickKey)).toString();
        }
        // A refused request must have stored nothing with this text, and an accepted one exactly
        // one entry. That entry carries the anonymous nickname, so an appended userid never
        // changes the author.
        QCOMPARE(nicks, nick.isEmpty() ? QStringList() : QStringList{nick});
    }
};

LUMENAR_TEST(TestAskRoutes)

// The client against the platform, from the menu.
class TestConsultE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<DemoProcess> m_platform;
    std::unique_ptr<LumenarAppDelegate> m_app;
    NoticeProbe m_notices;

    // Null until the swipe controller exists, and whenever its root screen is not a
    // NavigationController.
    NavigationController *centre() const
    {
        RSwipeViewController *c = m_app->swipeViewController();
        return c ? qobject_cast<NavigationController *>(c->rootViewController()) : nullptr;
    }

    // Null until the question list is the navigation root, which lets QTRY poll for it after the
    // menu is chosen.
    VT_ReAdvisory_ViewController *questionList() const
    {
        NavigationController *nav = centre();
        return nav ? qobject_cast<VT_ReAdvisory_ViewController *>(nav->rootViewController()) : nullptr;
    }

    bool noticeShows(const QString &text) const { return m_notices.shown(text); }

    // With LUMENAR_CONSULT_SHOTS set to a folder, the window is saved there.
    void shot(const QString &name) const
    {
        // Shots are taken only when the variable is set and not empty. The folder is created when
        // needed and any file of the same name is replaced.
        const QString dir = qEnvironmentVariable("LUMENAR_CONSULT_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        m_app->window()->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_platform = std::make_unique<DemoProcess>();
        QVERIFY(m_platform->start(m_dir.filePath(QStringLiteral("state.sqlite"))));
        // Called before the app is created, so the client launches against this platform.
        m_platform->pointClientHere();
        m_app = std::make_unique<LumenarAppDelegate>();
        m_app->didFinishLaunching();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isLaunchComplete(), kWaitMs);
        // Cleared before watching so that only notices from this test count.
        m_notices.clear();
        m_notices.watch(m_app->messageView());
    }

    void cleanup()
    {
        // The app is released before the platform it talks to.
        m_app.reset();
        m_platform.reset();
        m_home.reset();
    }

    void askAndReplyFromTheMenu()
    {
        ReruLeft_ViewController *menu = m_app->leftController();
        QVERIFY(menu);
        // Touches on the menu are made only once the swipe controller has stopped sliding.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->swipeViewController() && !m_app->swipeViewController()->isSliding(), kWaitMs);

        // The menu's questions entry.
        QVERIFY(chooseMenuEntry(menu, QStringLiteral("在线咨询")));
        QTRY_VERIFY_WITH_TIMEOUT(questionList(), kWaitMs);
        VT_ReAdvisory_ViewController *list = questionList();
        QCOMPARE(list->titleText(), QStringLiteral("在线咨询"));
        // The first page of questions holds ten, as the routes test shows.
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 10, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_app->swipeViewController()->isSliding(), kWaitMs);

        // Pulling up brings the second page.
        Touch::pullUpFromEnd(list->tableView());
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 20, kWaitMs);
        // The next step is taken only after the pull indicator has returned and loading has
        // stopped. A new touch during either could be lost.
        QTRY_VERIFY_WITH_TIMEOUT(!list->pullController()->isReturning() && !list->isLoading(), kWaitMs);

        // Ask: the question shows at the top of the reloaded first page.
        const QString question = QStringLiteral("请问 周末试驾 & 保养可以一起预约吗？");
        // Clicking the field's viewport starts editing. The field must start out empty.
        QTest::mouseClick(list->textField()->viewport(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(list->isEditing(), kWaitMs);
        QCOMPARE(list->textField()->text(), QString());
        list->textField()->insertPlainText(question);
        shot(QStringLiteral("e2e-list-asking"));
        QTest::mouseClick(list->inputBar()->okButton(), Qt::LeftButton);
        // The OK button ends editing at once, before the platform has answered.
        QVERIFY(!list->isEditing());
        QTRY_VERIFY_WITH_TIMEOUT(noticeShows(QStringLiteral("提问成功，请耐心等待回复")), kWaitMs);
        // Asking reloads the first page, so the count falls back from 20 to 10 and the new
        // question is row 0.
        QTRY_VERIFY_WITH_TIMEOUT(list->count() == 10 && list->modelAt(0)->question() == question, kWaitMs);
        // Scrolled to the top, then given a short wait so that row 0's cell is laid out before it
        // is read.
        list->tableView()->setContentOffsetY(0);
        QTest::qWait(50);
        auto *cell = qobject_cast<VTQuestionCell *>(list->tableView()->cellForRow(0));
        QVERIFY(cell);
        QCOMPARE(cell->summaryText(), question);
        QCOMPARE(cell->nameLabel()->text(), QStringLiteral("手机网友0001"));
        QCOMPARE(cell->answerLabel()->text(), QStringLiteral("回复(0)"));
        QVERIFY(cell->timeLabel()->text().endsWith(QStringLiteral("分钟前")));
        shot(QStringLiteral("e2e-list-asked"));

        // A blank question is refused by the platform with its message.
        list->showKeyboard();
        // setText replaces the field's contents, so only spaces are sent.
        list->textField()->setText(QStringLiteral("  "));
        QTest::mouseClick(list->inputBar()->okButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(noticeShows(QStringLiteral("提问内容不能为空")), kWaitMs);

        // Open it and reply; the reply shows in the thread.
        Touch::tap(list->tableView(), list->tableView()->rectForRow(0).center());
        NavigationController *nav = centre();
        QCOMPARE(nav->count(), 2);
        auto *thread = qobject_cast<Vt_Answer_ViewController *>(nav->topViewController());
        QVERIFY(thread);
        QTRY_VERIFY_WITH_TIMEOUT(thread->modela() && thread->modela()->question() == question, kWaitMs);
        QCOMPARE(thread->count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!nav->isTransitioning(), kWaitMs);

        // Counts REFSHANSWERLIST notifications while observer is alive. It is a local, so it is
        // destroyed when the test returns.
        QObject observer;
        int posted = 0;
        NotificationCenter::instance().addObserver(&observer, QStringLiteral("REFSHANSWERLIST"),
                                                   [&posted](QObject *) { ++posted; });
        const QString reply = QStringLiteral("可以的，预约时备注 试驾+保养 即可");
        ScrollTableView *table = thread->tableView();
        const QRect questionRow = table->rectForRow(0);
        // A point 30 pixels in from the right and 18 down from the top of the question row, row 0.
        // Tapping there must start editing at once.
        Touch::tap(table, QPoint(questionRow.right() - 30, questionRow.top() + 18));
        QVERIFY(thread->isEditing());
        thread->textField()->insertPlainText(reply);
        shot(QStringLiteral("e2e-thread-replying"));
        QTest::mouseClick(thread->inputBar()->okButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(noticeShows(QStringLiteral("回复成功")), kWaitMs);
        // A successful reply posts REFSHANSWERLIST exactly once.
        QCOMPARE(posted, 1);
        QTRY_COMPARE_WITH_TIMEOUT(thread->count(), 1, kWaitMs);
        QCOMPARE(thread->modelArray().first().answer(), reply);
        QTest::qWait(50);
        // Row 1 because row 0 of the thread table is the question. A reply from the client is
        // shown as anonymous and from the phone client.
        auto *answerCell = qobject_cast<AnswerDetailCell *>(table->cellForRow(1));
        QVERIFY(answerCell);
        QCOMPARE(answerCell->nameLabel()->text(), QStringLiteral("手机网友0001"));
        QCOMPARE(answerCell->referLabel()->text(), QStringLiteral("来自手机客户端"));
        shot(QStringLiteral("e2e-thread-replied"));

        // Back in the list, a refresh counts the reply.
        QTest::mouseClick(thread->backBtn(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(nav->count(), 1, kWaitMs);
        // Scrolled to the top first, so that the drag below pulls the list down to refresh it.
        list->tableView()->setContentOffsetY(list->tableView()->minOffsetY());
        Touch::send(list->tableView(), QEvent::MouseButtonPress, QPointF(160, 100), Qt::LeftButton);
        // Moves of 20 pixels from dy 8 to 148, eight in all, then a release 148 pixels below the
        // press at y 248.
        for (int dy = 8; dy <= 8 + 2 * 70; dy += 20)
            Touch::send(list->tableView(), QEvent::MouseMove, QPointF(160, 100 + dy), Qt::LeftButton);
        Touch::send(list->tableView(), QEvent::MouseButtonRelease, QPointF(160, 100 + 8 + 2 * 70), Qt::NoButton);
        // The refreshed first page counts the reply on the question asked above.
        QTRY_COMPARE_WITH_TIMEOUT(list->modelAt(0)->reply_total(), QStringLiteral("1"), kWaitMs);

        // The sample thread with ten answers shown and more behind them.
        int busiest = -1;
        // Keeps the last row whose reply_total is above 10. Only rows already loaded are checked.
        for (int i = 0; i < list->count(); ++i) {
            if (list->modelAt(i)->reply_total().toInt() > 10)
                busiest = i;
        }
        QVERIFY(busiest >= 0);
        // Puts the row at the top when the table can scroll that far, and otherwise scrolls to the
        // end.
        list->tableView()->setContentOffsetY(
            qMin(list->tableView()->rectForRow(busiest).top(), int(list->tableView()->maxOffsetY())));
        QTest::qWait(50);
        // Moved up by the content offset to turn the row's content coordinates into the point on
        // screen to tap.
        const QRect busyRow =
            list->tableView()->rectForRow(busiest).translated(0, -int(list->tableView()->contentOffsetY()));
        Touch::tap(list->tableView(), busyRow.center());
        QCOMPARE(nav->count(), 2);
        thread = qobject_cast<Vt_Answer_ViewController *>(nav->topViewController());
        // The busy thread shows its first ten answers with more flagged. Pulling up from the end
        // loads the rest, until the count equals the row's reply_total.
        QTRY_COMPARE_WITH_TIMEOUT(thread->count(), 10, kWaitMs);
        QVERIFY(thread->isHasMore());
        QTRY_VERIFY_WITH_TIMEOUT(!nav->isTransitioning(), kWaitMs);
        shot(QStringLiteral("e2e-thread-busy"));
        Touch::pullUpFromEnd(thread->tableView());
        QTRY_COMPARE_WITH_TIMEOUT(thread->count(), list->modelAt(busiest)->reply_total().toInt(), kWaitMs);
    }
};

LUMENAR_TEST(TestConsultE2E)

#include "tst_consult_e2e.moc"
