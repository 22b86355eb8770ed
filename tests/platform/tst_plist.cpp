/*
 * Exercises Plist's writer, file saver and readers. The writer emits XML with keys in the given
 * order, and a saved file reads back into the same values, dates included. A save can be
 * owner-only, and it leaves an identical file alone unless its permissions are looser than asked.
 * The readers refuse corrupt bytes, nesting past 64 levels, files over 1 MiB, folders and missing
 * files. removeStaleTemporaries deletes only leftover temporaries of an interrupted save beside a
 * file. Each test and each data row gets a fresh TestHome from init, which cleanup removes.
 */
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "platform/AppPaths.h"
#include "platform/Plist.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimeZone>

#include <memory>

#include <sys/stat.h>

namespace {
// The reader's bounds: deeper than any file of ours, larger than any.
constexpr int kMaxDepth = 64;
// 1 MiB is 1048576 bytes. oversizedOrNotAFile writes a string payload of exactly this size plus
// the XML around it, so that file is just over the bound.
constexpr int kMaxFileBytes = 1024 * 1024;
}

class TestPlist : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;

    // Files named here live in the current row's TestHome, so nothing carries over between rows.
    QString path(const char *name) const { return m_home->path() + QLatin1Char('/') + QLatin1String(name); }

    // Arrays inside arrays, `depth` levels in all.
    static QByteArray nestedXml(int depth)
    {
        // For example, nestedXml(2) yields the plist header, then <array><array></array></array>,
        // then </plist>.
        return QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\">") + QByteArray("<array>").repeated(depth) +
            QByteArray("</array>").repeated(depth) + QByteArray("</plist>");
    }

    // The same as a binary property list: object i is an array holding
    // object i + 1 (or `badRef` from the last but one level, if given).
    static QByteArray nestedBinary(int depth, int badRef = -1)
    {
        // Writes v big-endian into exactly width bytes, dropping higher bytes; for example,
        // be(258, 4) gives 00 00 01 02.
        const auto be = [](quint64 v, int width) {
            QByteArray out(width, '\0');
            for (int i = width - 1; i >= 0; --i, v >>= 8)
                out[i] = char(v & 0xff);
            return out;
        };
        QByteArray data("bplist00");
        QList<quint64> offsets;
        // Objects follow the 8-byte header back to back, and each offset is noted before its
        // object is written. In the binary plist format 0xA1 opens a one-element array and 0xA0 is
        // an empty one, so every level takes 5 bytes except the last, which takes 1.
        for (int i = 0; i < depth; ++i) {
            offsets << quint64(data.size());
            if (i == depth - 1) {
                data += char(0xA0);
            } else {
                data += char(0xA1);
                // For example, nestedBinary(3, 7) makes object 1 refer to 3 + 7 = 10, while only
                // objects 0 to 2 exist.
                data += be(badRef >= 0 && i == depth - 2 ? quint64(depth + badRef) : quint64(i + 1), 4);
            }
        }
        // For depth 10, the objects sit at 8, 13, … 48 and 53, so the offset table starts at 54,
        // with one 4-byte entry per object.
        const quint64 table = quint64(data.size());
        for (quint64 offset : offsets)
            data += be(offset, 4);
        // The 32-byte trailer: 6 zero bytes, offset width 4, reference width 4, then the object
        // count, top object 0 and table offset as 8 bytes each.
        data += QByteArray(6, '\0');
        data += char(4);
        data += char(4);
        data += be(quint64(depth), 8) + be(0, 8) + be(table, 8);
        return data;
    }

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
        // The keys are deliberately out of alphabetical order, so the order check below means
        // something.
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
        // The UTC moment is written in ISO form with a trailing Z.
        QVERIFY(xml.contains("<date>2013-05-06T07:08:09Z</date>"));

        const QString file = path("session.plist");
        // The third argument asks for an owner-only file, so group and others get neither read nor
        // write.
        QVERIFY(Plist::writeFile(file, xml, true));
        const QFile::Permissions perms = QFile::permissions(file);
        QVERIFY(perms & QFile::ReadOwner);
        QVERIFY(!(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));

        const std::optional<QVariant> read = Plist::readFile(file);
        QVERIFY(read.has_value());
        // A dict reads back as a QVariantMap, which sorts its keys, so key order is checked only
        // in the XML above.
        QCOMPARE(read->typeId(), int(QMetaType::QVariantMap));
        const QVariantMap map = read->toMap();
        // All ten keys survive, none lost or merged.
        QCOMPARE(map.size(), dict.size());
        QCOMPARE(map.value(QStringLiteral("zeta")).toString(), QStringLiteral("z"));
        QCOMPARE(map.value(QStringLiteral("alpha")).toInt(), 1);
        QCOMPARE(map.value(QStringLiteral("lastUpDateTime")).toDateTime(), when);
        QCOMPARE(map.value(QStringLiteral("old")).toDateTime(), before2001);
        QCOMPARE(map.value(QStringLiteral("hadRegist")).toBool(), true);
        QCOMPARE(map.value(QStringLiteral("rate")).toDouble(), 1.5);
        QCOMPARE(map.value(QStringLiteral("city")).toString(), QStringLiteral("上海 & <北京>"));
        // Bytes including a zero and 0xff come back unchanged.
        QCOMPARE(map.value(QStringLiteral("bytes")).toByteArray(), QByteArray("\x00\x01\xff", 3));
        QCOMPARE(map.value(QStringLiteral("list")).toList(), (QVariantList{QStringLiteral("a"), 2LL}));
        QCOMPARE(map.value(QStringLiteral("nested")).toMap().value(QStringLiteral("k")).toString(),
                 QStringLiteral("v"));
    }

    void localDateKeepsTheMoment()
    {
        // A local time with no zone given. Comparing seconds since the epoch accepts whatever zone
        // the reader returns, as long as the instant is the same.
        const QDateTime local(QDate(2024, 7, 15), QTime(12, 30, 45));
        const std::optional<QVariant> read =
            Plist::fromData(Plist::toXml(Plist::OrderedDict{{QStringLiteral("d"), local}}));
        QVERIFY(read.has_value());
        QCOMPARE(read->toMap().value(QStringLiteral("d")).toDateTime().toSecsSinceEpoch(), local.toSecsSinceEpoch());
    }

    void writeReplacesWholeFile()
    {
        const QString file = path("replace.plist");
        QVERIFY(Plist::writeFile(
            file, Plist::toXml(Plist::OrderedDict{{QStringLiteral("a"), QStringLiteral("long value here")}})));
        // The second content is shorter than the first; reading back only key b shows no tail of
        // the first is left.
        QVERIFY(Plist::writeFile(file, Plist::toXml(Plist::OrderedDict{{QStringLiteral("b"), 2}})));
        const QVariantMap map = Plist::readFile(file)->toMap();
        QCOMPARE(map.keys(), QStringList{QStringLiteral("b")});
    }

    // Saving what the file already holds leaves the file alone (no new file
    // renamed over it); anything else replaces it, and so do looser
    // permissions than an owner-only save asks for.
    void rewriteOnlyWhenSomethingChanges_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("ownerOnly");
        QTest::addColumn<bool>("openToOthers");
        QTest::addColumn<bool>("replaced");
        const QByteArray same = Plist::toXml(Plist::OrderedDict{{QStringLiteral("a"), 1}});
        QTest::newRow("same bytes") << same << false << false << false;
        QTest::newRow("same bytes, owner-only file") << same << true << false << false;
        // The owner-only save is asked for, and the file was loosened after the first write, so
        // the same bytes are still saved anew to tighten access.
        QTest::newRow("same bytes, owner-only asked, file open to others") << same << true << true << true;
        // No owner-only save is asked for, so looser permissions are left as they are and the file
        // is not replaced.
        QTest::newRow("same bytes, file open to others, not asked") << same << false << true << false;
        QTest::newRow("other value") << Plist::toXml(Plist::OrderedDict{{QStringLiteral("a"), 2}}) << false << false
                                     << true;
        QTest::newRow("longer") << Plist::toXml(Plist::OrderedDict{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}})
                                << false << false << true;
    }
    void rewriteOnlyWhenSomethingChanges()
    {
        QFETCH(QByteArray, second);
        QFETCH(bool, ownerOnly);
        QFETCH(bool, openToOthers);
        QFETCH(bool, replaced);
        const QString file = path("unchanged.plist");
        // Removed first so the first save creates the file fresh for this row.
        QFile::remove(file);
        QVERIFY(Plist::writeFile(file, Plist::toXml(Plist::OrderedDict{{QStringLiteral("a"), 1}}), ownerOnly));
        if (openToOthers)
            QVERIFY(QFile::setPermissions(file, QFile::permissions(file) | QFile::ReadGroup | QFile::ReadOther));
        struct stat before
        {
        };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);

        QVERIFY(Plist::writeFile(file, second, ownerOnly));
        struct stat after
        {
        };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
        // A new inode means a file was written elsewhere and renamed over the path; the same inode
        // means the file was left in place.
        QCOMPARE(after.st_ino != before.st_ino, replaced);
        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), second);
        // After an owner-only save, others cannot read the file, whether it was replaced or left.
        if (ownerOnly)
            QVERIFY(!(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther)));
    }

    void unreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("text") << QByteArray("hello, world");
        QTest::newRow("truncated xml") << QByteArray(
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>");
        QTest::newRow("json") << QByteArray("{\"a\": 1}");
        // It has the binary header, but too few bytes follow for a valid trailer.
        QTest::newRow("broken binary") << QByteArrayLiteral("bplist00\x01\x02\x03garbage");
    }
    void unreadable()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path("corrupt.plist");
        writeRaw(file, bytes);
        QVERIFY(!Plist::readFile(file).has_value());
        // The file reader and the in-memory reader reject the same bytes.
        QVERIFY(!Plist::fromData(bytes).has_value());
    }

    // Nesting past 64 levels is refused before anything walks it (either
    // reader would overflow the stack); ordinary depths still read.
    void nesting_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::newRow("xml, 10 levels") << nestedXml(10) << true;
        QTest::newRow("xml, 64 levels") << nestedXml(kMaxDepth) << true;
        // One level past the bound is already refused, and so is a depth that would exhaust the
        // stack if walked.
        QTest::newRow("xml, 65 levels") << nestedXml(kMaxDepth + 1) << false;
        QTest::newRow("xml, 100000 levels") << nestedXml(100000) << false;
        QTest::newRow("binary, 10 levels") << nestedBinary(10) << true;
        QTest::newRow("binary, 64 levels") << nestedBinary(kMaxDepth) << true;
        QTest::newRow("binary, 65 levels") << nestedBinary(kMaxDepth + 1) << false;
        QTest::newRow("binary, 100000 levels") << nestedBinary(100000) << false;
        // A reference outside the object table is refused rather than followed.
        QTest::newRow("binary, a reference out of the table") << nestedBinary(3, 7) << false;
    }

    void nesting()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        const std::optional<QVariant> read = Plist::fromData(bytes);
        QCOMPARE(read.has_value(), readable);
        if (readable)
            QCOMPARE(read->typeId(), int(QMetaType::QVariantList));
    }

    void oversizedOrNotAFile()
    {
        const QString huge = path("huge.plist");
        writeRaw(huge,
                 QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><string>") + QByteArray(kMaxFileBytes, 'x') +
                     QByteArray("</string></plist>"));
        // Over the size bound, the file is refused as a whole.
        QVERIFY(!Plist::readFile(huge).has_value());
        const QString folder = path("folder.plist");
        QVERIFY(QDir().mkpath(folder));
        // A folder at the path is refused like a missing file.
        QVERIFY(!Plist::readFile(folder).has_value());
    }

    void missingFile() { QVERIFY(!Plist::readFile(path("nothing-here.plist")).has_value()); }

    // Temporaries of an interrupted write go; everything else beside the
    // file stays, however close its name.
    void staleTemporaries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // "file", "folder" or "link"
        QTest::addColumn<bool>("removed");
        // Removal needs the session file's own name, a dot, then exactly six letters or digits,
        // and a regular file; every other row keeps the candidate.
        QTest::newRow("lower case and digits") << "qyvt_kor_vel.dat.a1b2c3"
                                               << "file" << true;
        QTest::newRow("upper case") << "qyvt_kor_vel.dat.QxZ09a"
                                    << "file" << true;
        QTest::newRow("the file itself") << "qyvt_kor_vel.dat"
                                         << "file" << false;
        QTest::newRow("five characters") << "qyvt_kor_vel.dat.abcde"
                                         << "file" << false;
        QTest::newRow("seven characters") << "qyvt_kor_vel.dat.abcdefg"
                                          << "file" << false;
        QTest::newRow("a dash") << "qyvt_kor_vel.dat.ab-def"
                                << "file" << false;
        QTest::newRow("another suffix after") << "qyvt_kor_vel.dat.abcdef.bak"
                                              << "file" << false;
        QTest::newRow("another name before") << "xqyvt_kor_vel.dat.abcdef"
                                             << "file" << false;
        QTest::newRow("another file's temporary") << "menulist.json.abcdef"
                                                  << "file" << false;
        QTest::newRow("no dot") << "qyvt_kor_vel.databcdef"
                                << "file" << false;
        QTest::newRow("a folder of that name") << "qyvt_kor_vel.dat.abcdef"
                                               << "folder" << false;
        QTest::newRow("a link of that name") << "qyvt_kor_vel.dat.abcdef"
                                             << "link" << false;
    }

    void staleTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        const QString dir = m_home->path() + QStringLiteral("/Documents");
        QVERIFY(QDir().mkpath(dir));
        const QString session = dir + QStringLiteral("/qyvt_kor_vel.dat");
        // The session is saved owner-only first, so its bytes can be compared after removal.
        QVERIFY(Plist::writeFile(session, Plist::toXml(QVariant(QVariantMap{{"Kuduser", "tok"}})), true));
        // Kept so that the checks at the end prove removal left the session byte for byte as it
        // was.
        const QByteArray sessionBytes = [&] {
            QFile f(session);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // A temporary left by an interrupted write sits beside the candidate.
        const QString left = dir + QStringLiteral("/qyvt_kor_vel.dat.Zz09yx");
        // Lies outside Documents, so the link row can show that removal neither deletes through a
        // link nor touches its target.
        const QString target = m_home->path() + QStringLiteral("/elsewhere.dat");
        for (const QString &file : {left, target}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("partial");
        }
        const QString candidate = dir + QLatin1Char('/') + name;
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(candidate + QStringLiteral("/inside")));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(target, candidate));
        } else if (candidate != session) {
            QFile f(candidate);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }

        // left is always removed, counting 1; the candidate adds one only when its row expects
        // removal, giving 2.
        QCOMPARE(Plist::removeStaleTemporaries(session), removed ? 2 : 1);
        QVERIFY(!QFileInfo::exists(left));
        // QFileInfo::exists follows links, and a link to a vanished target reports false, so
        // isSymLink is needed to see that the link itself is still there.
        QCOMPARE(QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(), !removed);
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(Plist::readFile(session)->toMap().value(QStringLiteral("Kuduser")).toString(), QStringLiteral("tok"));
        QFile f(session);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), sessionBytes);
    }
};
LUMENAR_TEST(TestPlist)

#include "tst_plist.moc"
