/*
 * Checks the MD5 helper against fixed digests, and the hooks a LumenarAppDelegate installs for the
 * lower layers. Each path-and-delegate test runs in its own TestHome. The delegate tests show that
 * CommUtils, Notices and CurrentSession see a delegate, its UserModel and its message view only
 * while that delegate is alive. Once the delegate is destroyed they see none of them, and calls
 * that need them do nothing.
 */
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "service/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "platform/AppPaths.h"
#include "service/HttpRequest.h"
#include "service/CommUtils.h"
#include "service/CurrentSession.h"
#include "util/MD5.h"
#include "util/MessageView.h"
#include "util/NoticeFrame.h"
#include "util/Notices.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

class TestMD5 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs an input text with its expected digest; digest() runs once per row.
    void digest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
        // A null QString is hashed as empty input.
        QTest::newRow("empty") << QString() << QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("sentence") << QStringLiteral("The quick brown fox jumps over the lazy dog")
                                  << QStringLiteral("9e107d9d372bb6826bd81d3542a419d6");
        // UTF-8 bytes, not UTF-16 or the local encoding.
        QTest::newRow("chinese") << QStringLiteral("中文") << QStringLiteral("a7bac2239fcdcb3a067903d8077c4a07");
        QTest::newRow("notice") << QStringLiteral("网络数据请求失败！")
                                << QStringLiteral("52f618f5784e6ce9eeaa6863ee78b903");
    }
    void digest()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // MD5 returns the digest as lowercase hexadecimal text, which must match exactly.
        QCOMPARE(MD5(text), expected);
    }
};
LUMENAR_TEST(TestMD5)

class TestPathsAndDelegate : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
private Q_SLOTS:
    // init and cleanup run around each test function, so each one gets its own home and caches
    // folder.
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void cleanWebCache()
    {
        const QString dir = HttpRequest::cacheDirectory();
        // The request cache must be the ASIHTTPRequestCache folder under the caches path, whatever
        // the path spelling.
        QCOMPARE(QDir::cleanPath(dir), QDir::cleanPath(CommUtils::cachePath(QStringLiteral("ASIHTTPRequestCache"))));
        // A nested entry makes the cleaning reach into subfolders, not only top-level files.
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/data8/f")));
        QFile entry(dir + QStringLiteral("/data8/f/entry.d"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("cached body");
        entry.close();
        // Something else in the caches folder stays.
        QFile other(CommUtils::cachePath(QStringLiteral("keep.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();

        CommUtils::cleanWebCache();
        QVERIFY(!QFile::exists(dir + QStringLiteral("/data8/f/entry.d")));
        QVERIFY(QFile::exists(CommUtils::cachePath(QStringLiteral("keep.txt"))));
        // A second cleaning with nothing left is harmless.
        CommUtils::cleanWebCache();
        // After the second call even the data8 folder is gone, so the cleaning removes folders as
        // well as files.
        QVERIFY(!QFile::exists(dir + QStringLiteral("/data8")));
    }

    void delegateAndUserModel()
    {
        QVERIFY(!CommUtils::appDeletegate());
        QVERIFY(!CommUtils::userModel());
        {
            LumenarAppDelegate delegate;
            // Constructing the delegate is enough for CommUtils to find it, but its model stays
            // null until one is set. Leaving the scope clears both.
            QCOMPARE(CommUtils::appDeletegate(), &delegate);
            QVERIFY(!CommUtils::userModel());
            auto model = std::make_unique<UserModel>();
            UserModel *raw = model.get();
            delegate.setUserModel(std::move(model));
            QCOMPARE(CommUtils::userModel(), raw);
        }
        QVERIFY(!CommUtils::appDeletegate());
        QVERIFY(!CommUtils::userModel());
    }

    // The lower layers reach the session and the notice view only through what
    // the delegate installs, and nothing is left installed once it is gone.
    void delegateInstallsSessionAndNoticeSink()
    {
        QVERIFY(!Notices::hasSink());
        // No sink is installed yet, so the message is dropped without error.
        CommUtils::showMessageWithStr(QStringLiteral("dropped")); // nowhere to go: nothing happens
        const QString notice = QStringLiteral("网络数据请求失败！");
        {
            LumenarAppDelegate delegate;
            QVERIFY(Notices::hasSink());
            MessageView view(QRect(0, 0, 140, 30));
            delegate.setMessageView(&view);
            CommUtils::showMessageWithStr(notice);
            QCOMPARE(view.titleStr(), notice);
            // The rectangle passed to the view is replaced once a notice is shown: the view takes
            // the frame NoticeFrame computes for that text.
            QCOMPARE(view.geometry(), NoticeFrame::forText(notice));
            QVERIFY(view.isVisible());

            auto model = std::make_unique<UserModel>();
            model->setUserId(QStringLiteral("u-1"));
            model->setKvuser(QStringLiteral("token-1"));
            model->setHadRegist(true);
            UserModel *raw = model.get();
            delegate.setUserModel(std::move(model));
            // CurrentSession reads the id and token through the model the delegate installed.
            QCOMPARE(CurrentSession::userModel(), raw);
            QCOMPARE(CurrentSession::userId(), QStringLiteral("u-1"));
            QCOMPARE(CurrentSession::token(), QStringLiteral("token-1"));

            // A refused token logs the installed session out through the delegate.
            CurrentSession::rejected();
            // rejected() logs the installed user out, clearing both the registration flag and the
            // token.
            QVERIFY(!raw->hadRegist());
            QVERIFY(CurrentSession::token().isEmpty());
        }
        // With the delegate gone, the notice sink, the session model and the rejection handler are
        // all uninstalled.
        QVERIFY(!Notices::hasSink());
        QVERIFY(!CurrentSession::userModel());
        QVERIFY(CurrentSession::userId().isNull());
        CurrentSession::rejected(); // no handler: nothing happens
    }
};
LUMENAR_TEST(TestPathsAndDelegate)

#include "tst_commutils.moc"
