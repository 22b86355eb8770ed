#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/AppPaths.h"
#include "platform/Plist.h"

#include <QDateTime>
#include <QFile>
#include <QTest>
#include <QTimeZone>

#include <memory>

class TestPlist : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;

    QString path(const char *name) const { return m_home->path() + QLatin1Char('/') + QLatin1String(name); }

    void writeRaw(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void roundTrip()
    {
        const QDateTime when(QDate(2013, 5, 6), QTime(7, 8, 9), QTimeZone::utc());
        const QDateTime before2001(QDate(1990, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
        const Plist::OrderedDict dict{
            {QStringLiteral("zeta"), QStringLiteral("z")},
            {QStringLiteral("alpha"), 1},
            {QStringLiteral("lastUpDateTime"), when},
            {QStringLiteral("old"), before2001},
            {QStringLiteral("hadRegist"), true},
            {QStringLiteral("rate"), 1.5},
            {QStringLiteral("city"), QStringLiteral("上海 & <北京>")},
            {QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3)},
            {QStringLiteral("list"), QVariantList{QStringLiteral("a"), 2}},
            {QStringLiteral("nested"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}},
        };
        const QByteArray xml = Plist::toXml(dict);

        // The keys stay in the order given.
        const qsizetype zeta = xml.indexOf("<key>zeta</key>");
        const qsizetype alpha = xml.indexOf("<key>alpha</key>");
        const qsizetype last = xml.indexOf("<key>lastUpDateTime</key>");
        QVERIFY(zeta >= 0);
        QVERIFY(zeta < alpha);
        QVERIFY(alpha < last);
        QVERIFY(xml.contains("<date>2013-05-06T07:08:09Z</date>"));

        const QString file = path("session.plist");
        QVERIFY(Plist::writeFile(file, xml, true));
        const QFile::Permissions perms = QFile::permissions(file);
        QVERIFY(perms & QFile::ReadOwner);
        QVERIFY(!(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));

        const std::optional<QVariant> read = Plist::readFile(file);
        QVERIFY(read.has_value());
        QCOMPARE(read->typeId(), int(QMetaType::QVariantMap));
        const QVariantMap map = read->toMap();
        QCOMPARE(map.size(), dict.size());
        QCOMPARE(map.value(QStringLiteral("zeta")).toString(), QStringLiteral("z"));
        QCOMPARE(map.value(QStringLiteral("alpha")).toInt(), 1);
        QCOMPARE(map.value(QStringLiteral("lastUpDateTime")).toDateTime(), when);
        QCOMPARE(map.value(QStringLiteral("old")).toDateTime(), before2001);
        QCOMPARE(map.value(QStringLiteral("hadRegist")).toBool(), true);
        QCOMPARE(map.value(QStringLiteral("rate")).toDouble(), 1.5);
        QCOMPARE(map.value(QStringLiteral("city")).toString(), QStringLiteral("上海 & <北京>"));
        QCOMPARE(map.value(QStringLiteral("bytes")).toByteArray(), QByteArray("\x00\x01\xff", 3));
        QCOMPARE(map.value(QStringLiteral("list")).toList(), (QVariantList{QStringLiteral("a"), 2LL}));
        QCOMPARE(map.value(QStringLiteral("nested")).toMap().value(QStringLiteral("k")).toString(),
                 QStringLiteral("v"));
    }

    void localDateKeepsTheMoment()
    {
        const QDateTime local(QDate(2024, 7, 15), QTime(12, 30, 45));
        const std::optional<QVariant> read = Plist::fromData(Plist::toXml(Plist::OrderedDict{{QStringLiteral("d"), local}}));
        QVERIFY(read.has_value());
        QCOMPARE(read->toMap().value(QStringLiteral("d")).toDateTime().toSecsSinceEpoch(), local.toSecsSinceEpoch());
    }

    void writeReplacesWholeFile()
    {
        const QString file = path("replace.plist");
        QVERIFY(Plist::writeFile(file, Plist::toXml(Plist::OrderedDict{{QStringLiteral("a"), QStringLiteral("long value here")}})));
        QVERIFY(Plist::writeFile(file, Plist::toXml(Plist::OrderedDict{{QStringLiteral("b"), 2}})));
        const QVariantMap map = Plist::readFile(file)->toMap();
        QCOMPARE(map.keys(), QStringList{QStringLiteral("b")});
    }

    void unreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("text") << QByteArray("hello, world");
        QTest::newRow("truncated xml") << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>");
        QTest::newRow("json") << QByteArray("{\"a\": 1}");
        QTest::newRow("broken binary") << QByteArrayLiteral("bplist00\x01\x02\x03garbage");
    }
    void unreadable()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path("corrupt.plist");
        writeRaw(file, bytes);
        QVERIFY(!Plist::readFile(file).has_value());
        QVERIFY(!Plist::fromData(bytes).has_value());
    }

    void missingFile()
    {
        QVERIFY(!Plist::readFile(path("nothing-here.plist")).has_value());
    }
};
LUMENAR_TEST(TestPlist)

#include "tst_plist.moc"
