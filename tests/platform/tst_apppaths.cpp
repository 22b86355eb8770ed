/*
 * Checks AppPaths against a fresh TestHome for each test. documentPath resolves under the home's
 * Documents folder and cachePath under Library/Caches, and filePath matches documentPath. A null
 * or empty name gives a null string from each of them.
 */
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QTest>

#include <memory>

class TestAppPaths : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;
private Q_SLOTS:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void paths()
    {
        const QString docs = m_home->path() + QStringLiteral("/Documents/");
        const QString caches = m_home->path() + QStringLiteral("/Library/Caches/");
        // Both sides go through cleanPath, so a doubled or trailing slash in either path does not
        // affect the comparison.
        QCOMPARE(QDir::cleanPath(AppPaths::documentPath(QStringLiteral("qyvt_kor_vel.dat"))),
                 QDir::cleanPath(docs + QStringLiteral("qyvt_kor_vel.dat")));
        QCOMPARE(AppPaths::filePath(QStringLiteral("calculator.dat")),
                 AppPaths::documentPath(QStringLiteral("calculator.dat")));
        QCOMPARE(QDir::cleanPath(AppPaths::cachePath(QStringLiteral("ASIHTTPRequestCache"))),
                 QDir::cleanPath(caches + QStringLiteral("ASIHTTPRequestCache")));
        // Null and empty names must give a null string, not an empty one.
        QVERIFY(AppPaths::documentPath(QString()).isNull());
        QVERIFY(AppPaths::documentPath(QStringLiteral("")).isNull());
        QVERIFY(AppPaths::cachePath(QString()).isNull());
        QVERIFY(AppPaths::filePath(QString()).isNull());
    }
};
LUMENAR_TEST(TestAppPaths)

#include "tst_apppaths.moc"
