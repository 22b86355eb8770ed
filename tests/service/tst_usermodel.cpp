/*
 * Exercises UserModel's session plist at sessionFilePath: the defaults a first launch writes, the
 * key order and value types, the password kept only in memory, owner-only permissions after each
 * write, reading back, the login state taken from the token key, recovery from malformed files,
 * and the reset methods. init builds a fresh TestHome for each test function and data row, and
 * cleanup destroys it, so every UserModel built in a test reads and writes its own file. Helpers
 * read raw bytes, the parsed dictionary and the XML key order, so the assertions check what is on
 * disk.
 */
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "service/UserModel.h"
#include "platform/Plist.h"
#include "service/NetURL.h"
#include "platform/AppPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

namespace {
// Gives the raw bytes so tests can search the XML text itself; a file that cannot be opened gives
// an empty array.
QByteArray fileBytes()
{
    QFile f(UserModel::sessionFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the file before a UserModel is built, so that the constructor reads exactly these bytes.
// A failed open stops the whole run with qFatal, because every check after it would be
// meaningless.
void writeFile(const QByteArray &bytes)
{
    QFile f(UserModel::sessionFilePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the session file");
    f.write(bytes);
}

// The root is converted with toMap, so a root that is not a dictionary, or a file that does not
// parse, gives an empty map.
QVariantMap savedDict()
{
    const auto v = Plist::readFile(UserModel::sessionFilePath());
    return v ? v->toMap() : QVariantMap();
}

QStringList xmlKeys(const QByteArray &xml)
{
    QStringList keys;
    // Captures the text of each <key> element in document order, so that the exact order of the
    // written keys can be compared. The pattern is static, so it is compiled once.
    static const QRegularExpression re(QStringLiteral("<key>([^<]*)</key>"));
    for (auto it = re.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        keys << it.next().captured(1);
    return keys;
}

// Gives every field a distinct non-empty value, including non-ASCII text and a fixed epoch time,
// so round trips can tell the fields apart. The comma expressions only group setters onto one
// line.
void fillEverything(UserModel &m)
{
    m.setUserId(QStringLiteral("u-1")), m.setUserIden(QStringLiteral("iden")),
        m.setUserName(QStringLiteral("13800138000"));
    m.setUserNick(QStringLiteral("小鹿")), m.setPassWord(QStringLiteral("s3cret-pass")),
        m.setKvuser(QStringLiteral("tok-9"));
    m.setLastUpDateTime(QDateTime::fromSecsSinceEpoch(1700000000));
    m.setVIPname(QStringLiteral("王")), m.setVIPphone(QStringLiteral("010-1")), m.setVIPbegintime(QStringLiteral("b"));
    m.setVIPendtime(QStringLiteral("e")), m.setVIPstatus(QStringLiteral("2")), m.setVIPreason(QStringLiteral("r"));
    m.setVIPtype(QStringLiteral("3")), m.setVIPCardNO(QStringLiteral("no")), m.setVIPCardName(QStringLiteral("金卡"));
    m.setCityName(QStringLiteral("北京"));
    m.setOffer_Name(QStringLiteral("t1")), m.setArticl_Name(QStringLiteral("t2")),
        m.setWant_Ad_Name(QStringLiteral("t3"));
    m.setTel_Ad_Name(QStringLiteral("t4")), m.setAnswer_Name(QStringLiteral("t5")),
        m.setIntroduce_Name(QStringLiteral("t6"));
    m.setShop_Name(QStringLiteral("t7")), m.setCategory_Name(QStringLiteral("t8")),
        m.setLogin_Name(QStringLiteral("t9"));
    m.setAbout_Name(QStringLiteral("t10")), m.setPay_Name(QStringLiteral("t11")),
        m.setInsurance_Name(QStringLiteral("t12"));
    m.setWeather_Name(QStringLiteral("t13")), m.setFeedBack_Name(QStringLiteral("t14")),
        m.setVip_Name(QStringLiteral("t15"));
}

// The file's permission bits, as the system reports them.
int modeOf(const QString &path)
{
    // Zero-initialised; the 0777 mask keeps only the nine permission bits, so the result compares
    // directly with 0600 or 0644, and a failed stat gives -1.
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
}

class UserModelTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init and cleanup can build and drop a separate home around every
    // test function and data row.
    std::unique_ptr<TestHome> m_home;

private slots:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void firstLaunchCreatesFile()
    {
        QVERIFY(!QFileInfo::exists(UserModel::sessionFilePath()));
        // One second of slack on each side allows for clock granularity when the timestamp written
        // by the constructor is checked.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        UserModel user;
        QVERIFY(QFileInfo::exists(UserModel::sessionFilePath()));
        QCOMPARE(QFileInfo(UserModel::sessionFilePath()).fileName(), QStringLiteral("qyvt_kor_vel.dat"));
        // The session file shares its directory with any other AppPaths file.
        QCOMPARE(QFileInfo(UserModel::sessionFilePath()).absolutePath(),
                 QFileInfo(AppPaths::filePath("x")).absolutePath());
        QVERIFY(!user.hadRegist());

        const QVariantMap saved = savedDict();
        QCOMPARE(saved.value(QStringLiteral("VIPstatus")).toString(), QStringLiteral("4"));
        QCOMPARE(saved.value(QStringLiteral("VIPtype")).toString(), QStringLiteral("1"));
        const QVariant when = saved.value(QStringLiteral("lastUpDateTime"));
        QCOMPARE(when.typeId(), int(QMetaType::QDateTime));
        QVERIFY(when.toDateTime() >= before);
        QVERIFY(when.toDateTime() <= QDateTime::currentDateTime().addSecs(1));
        // Empty fields are written as empty texts; the password never is.
        QCOMPARE(saved.value(QStringLiteral("Kuduser")), QVariant(QStringLiteral("")));
        QCOMPARE(saved.value(QStringLiteral("cityName")), QVariant(QStringLiteral("")));
        QCOMPARE(saved.value(QStringLiteral("Vip_Name")), QVariant(QStringLiteral("")));
        QVERIFY(!saved.contains(QStringLiteral("KpassWord")));
        // 31 keys: every field that fillEverything sets except the password.
        QCOMPARE(saved.size(), 31);
        // The first write, made by the constructor, already leaves the file readable and writable
        // by its owner only.
        QCOMPARE(modeOf(UserModel::sessionFilePath()), 0600);
    }

    void keyOrderAndTypes()
    {
        UserModel user;
        fillEverything(user);
        user.saveData();
        const QByteArray xml = fileBytes();
        // The order in which the model writes its fields; lastUpDateTime is the only entry stored
        // as a date.
        const QStringList expected = {
            "KuserId",      "KuserIden",   "KuserName",    "KuserNick",      "Kuduser",      "lastUpDateTime",
            "VIPname",      "VIPphone",    "VIPbegintime", "VIPendtime",     "VIPstatus",    "VIPreason",
            "VIPtype",      "VIPCardNO",   "VIPCardName",  "cityName",       "Offer_Name",   "Articl_Name",
            "Want_Ad_Name", "Tel_Ad_Name", "Answer_Name",  "Introduce_Name", "Shop_Name",    "Category_Name",
            "Login_Name",   "About_Name",  "Pay_Name",     "Insurance_Name", "Weather_Name", "FeedBack_Name",
            "Vip_Name"};
        QCOMPARE(xmlKeys(xml), expected);
        QVERIFY(QRegularExpression(QStringLiteral("<key>lastUpDateTime</key>\\s*<date>[^<]+</date>"))
                    .match(QString::fromUtf8(xml))
                    .hasMatch());
        // Every other value is a string.
        QCOMPARE(xml.count("<string>"), expected.size() - 1);
        // The date survives serialisation as exactly the second set in fillEverything.
        QCOMPARE(savedDict().value(QStringLiteral("lastUpDateTime")).toDateTime(),
                 QDateTime::fromSecsSinceEpoch(1700000000));
    }

    void passwordNeverWritten()
    {
        UserModel user;
        fillEverything(user);
        user.saveData();
        QVERIFY(!fileBytes().contains("KpassWord"));
        QVERIFY(!fileBytes().contains("s3cret-pass"));
        QCOMPARE(user.passWord(), QStringLiteral("s3cret-pass")); // kept in memory

        UserModel again;
        // A second model reading the same file gets no password, yet it still counts as registered
        // because the token was saved.
        QVERIFY(again.passWord().isEmpty());
        QVERIFY(again.hadRegist());
    }

    void ownerOnlyAfterEveryWrite()
    {
        UserModel user;
        ::chmod(QFile::encodeName(UserModel::sessionFilePath()).constData(), 0644);
        QCOMPARE(modeOf(UserModel::sessionFilePath()), 0644);
        user.setCityName(QStringLiteral("上海"));
        user.saveData();
        QCOMPARE(modeOf(UserModel::sessionFilePath()), 0600);
        QCOMPARE(savedDict().value(QStringLiteral("cityName")).toString(), QStringLiteral("上海"));
    }

    void readBack()
    {
        {
            UserModel user;
            fillEverything(user);
            user.saveData();
        }
        UserModel user;
        QVERIFY(user.hadRegist());
        QCOMPARE(user.userId(), QStringLiteral("u-1"));
        QCOMPARE(user.userNick(), QStringLiteral("小鹿"));
        QCOMPARE(user.kvuser(), QStringLiteral("tok-9"));
        QCOMPARE(user.lastUpDateTime(), QDateTime::fromSecsSinceEpoch(1700000000));
        QCOMPARE(user.VIPstatus(), QStringLiteral("2"));
        QCOMPARE(user.VIPCardName(), QStringLiteral("金卡"));
        QCOMPARE(user.cityName(), QStringLiteral("北京"));
        QCOMPARE(user.Offer_Name(), QStringLiteral("t1"));
        QCOMPARE(user.Vip_Name(), QStringLiteral("t15"));
    }

    void loginState_data()
    {
        QTest::addColumn<QVariantMap>("file");
        QTest::addColumn<bool>("loggedIn");
        // Only a non-empty string under Kuduser marks the session as logged in; a user id alone, a
        // missing key, or a list in its place does not.
        QTest::newRow("token set") << QVariantMap{{"KuserId", "7"}, {"Kuduser", "tok"}} << true;
        QTest::newRow("empty token, user id set") << QVariantMap{{"KuserId", "7"}, {"Kuduser", ""}} << false;
        QTest::newRow("no token key") << QVariantMap{{"KuserId", "7"}} << false;
        QTest::newRow("token not a string") << QVariantMap{{"Kuduser", QVariantList{1, 2}}} << false;
    }

    void loginState()
    {
        QFETCH(QVariantMap, file);
        QFETCH(bool, loggedIn);
        writeFile(Plist::toXml(QVariant(file)));
        UserModel user;
        QCOMPARE(user.hadRegist(), loggedIn);
        // The user id is read from the file even when there is no token; a missing key gives a
        // null string, which compares equal to the empty one.
        QCOMPARE(user.userId(), file.value(QStringLiteral("KuserId")).toString());
        // Missing keys give no value.
        QVERIFY(user.userNick().isNull());
        QVERIFY(user.VIPstatus().isNull());
        QVERIFY(!user.lastUpDateTime().isValid());
        // Launch without a token: the user fields are reset and saved.
        if (!loggedIn) {
            // initData empties the user fields to empty, not null, texts; saveData then writes
            // them as empty strings, with VIPstatus at its default "4".
            user.initData();
            user.saveData();
            QVERIFY(user.userId().isEmpty());
            QCOMPARE(savedDict().value(QStringLiteral("KuserId")), QVariant(QStringLiteral("")));
            QCOMPARE(savedDict().value(QStringLiteral("VIPstatus")).toString(), QStringLiteral("4"));
        }
    }

    void unreadableFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row gives the reader something it must reject: no bytes, binary noise, cut-off XML,
        // a broken binary plist, a root that is not a dictionary, very deep nesting, and a huge
        // value.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArrayLiteral("\x00\x01\x02 not a plist");
        QTest::newRow("truncated xml") << QByteArray(
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Kuduser</key><string>tok");
        QTest::newRow("broken binary") << QByteArrayLiteral("bplist00\xd1\x01\x02\x55");
        QTest::newRow("array root") << Plist::toXml(
            QVariant(QVariantList{QStringLiteral("Kuduser"), QStringLiteral("tok")}));
        QTest::newRow("string root") << Plist::toXml(QVariant(QStringLiteral("tok")));
        // Deep enough to overflow the stack of a recursive reader.
        QTest::newRow("100000 nested arrays")
            << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Kuduser</key><string>tok</string>"
                          "<key>x</key>") +
                QByteArray("<array>").repeated(100000) + QByteArray("</array>").repeated(100000) +
                QByteArray("</dict></plist>");
        // Although this file is well formed and holds a token, the test expects it to be treated
        // as unreadable, and the size check below shows that the value is not carried over.
        QTest::newRow("32 MB value")
            << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Kuduser</key><string>tok</string>"
                          "<key>KuserNick</key><string>") +
                QByteArray(32 * 1024 * 1024, 'a') + QByteArray("</string></dict></plist>");
    }

    // An unreadable session is a logged-out new session, and the file is
    // written again readable.
    void unreadableFile()
    {
        QFETCH(QByteArray, bytes);
        writeFile(bytes);
        UserModel user;
        QVERIFY(!user.hadRegist());
        QVERIFY(user.kvuser().isEmpty());
        QVERIFY(user.userId().isEmpty());
        QVERIFY(user.userNick().isEmpty());
        QCOMPARE(user.VIPstatus(), QStringLiteral("4"));
        // Recovery sets a fresh timestamp, as a first launch does.
        QVERIFY(user.lastUpDateTime().isValid());
        const QVariantMap saved = savedDict();
        QCOMPARE(saved.value(QStringLiteral("VIPstatus")).toString(), QStringLiteral("4"));
        QVERIFY(saved.value(QStringLiteral("Kuduser")).toString().isEmpty());
        // A file under 4096 bytes shows the defaults replaced the input; it was not copied from
        // it.
        QVERIFY(fileBytes().size() < 4096);
    }

    void valuesOfOtherTypes()
    {
        // An integer where text is expected comes back as its decimal text. A dictionary given for
        // the city and plain text given for the date are dropped, leaving a null string and an
        // invalid date.
        writeFile(Plist::toXml(QVariant(QVariantMap{{"VIPstatus", 2},
                                                    {"Kuduser", "tok"},
                                                    {"cityName", QVariantMap{{"a", "b"}}},
                                                    {"lastUpDateTime", "2024-01-01"}})));
        UserModel user;
        QCOMPARE(user.VIPstatus(), QStringLiteral("2"));
        QVERIFY(user.cityName().isNull());
        QVERIFY(!user.lastUpDateTime().isValid());
        QVERIFY(user.hadRegist());
    }

    void resets()
    {
        UserModel user;
        fillEverything(user);
        // initVIP resets only the VIP fields: the status to "4", the type to "1", and the rest to
        // empty, non-null text. The token set by fillEverything stays.
        user.initVIP();
        QCOMPARE(user.VIPstatus(), QStringLiteral("4"));
        QCOMPARE(user.VIPtype(), QStringLiteral("1"));
        for (const QString &v : {user.VIPname(), user.VIPphone(), user.VIPbegintime(), user.VIPendtime(),
                                 user.VIPreason(), user.VIPCardNO(), user.VIPCardName()})
            QVERIFY(v.isEmpty() && !v.isNull());
        QCOMPARE(user.kvuser(), QStringLiteral("tok-9"));

        user.setHadRegist(true);
        // initData clears the login fields and the registered flag. The titles and the city
        // survive it, and the reread below shows that they also survive saving.
        user.initData();
        QVERIFY(!user.hadRegist());
        for (const QString &v :
             {user.userId(), user.userIden(), user.userName(), user.userNick(), user.passWord(), user.kvuser()})
            QVERIFY(v.isEmpty() && !v.isNull());
        // Titles and the city survive a logout.
        QCOMPARE(user.Offer_Name(), QStringLiteral("t1"));
        QCOMPARE(user.cityName(), QStringLiteral("北京"));
        user.saveData();
        UserModel reread;
        QCOMPARE(reread.Offer_Name(), QStringLiteral("t1"));
        QCOMPARE(reread.Vip_Name(), QStringLiteral("t15"));
        QVERIFY(!reread.hadRegist());

        // initName empties the titles but leaves the city.
        user.initName();
        QVERIFY(user.Offer_Name().isEmpty());
        QVERIFY(user.Vip_Name().isEmpty());
        QCOMPARE(user.cityName(), QStringLiteral("北京"));
    }

    // Empty texts come back empty, not missing: an address built from them
    // carries an empty value, never "(null)". Null fields stay out.
    void emptyTextsSurviveTheFile()
    {
        {
            UserModel user;
            fillEverything(user);
            user.setCityName(QStringLiteral(""));
            user.setVIPname(QStringLiteral(""));
            // A null title, unlike the empty texts above it, is left out of the file entirely.
            user.setOffer_Name(QString());
            user.saveData();
            const QVariantMap saved = savedDict();
            QCOMPARE(saved.value(QStringLiteral("cityName")), QVariant(QStringLiteral("")));
            QVERIFY(!saved.contains(QStringLiteral("Offer_Name")));
        }
        UserModel reread;
        QVERIFY(reread.cityName().isEmpty() && !reread.cityName().isNull());
        QVERIFY(reread.VIPname().isEmpty() && !reread.VIPname().isNull());
        QVERIFY(reread.Offer_Name().isNull());
        // The reread empty city goes into the URL query; full encoding then shows it as an empty
        // parameter between ampersands.
        const QString url = NetURL::VantaShopListWithId(1024, reread.cityName()).toString(QUrl::FullyEncoded);
        QVERIFY2(url.contains(QStringLiteral("&city_name=&")), qPrintable(url));
        QVERIFY(!url.contains(QStringLiteral("null")));
    }

    void readDataWithoutFileKeepsFields()
    {
        UserModel user;
        user.setUserNick(QStringLiteral("小鹿"));
        // With the file removed, readData finds nothing to load and leaves the fields in memory as
        // they were instead of resetting them.
        QFile::remove(UserModel::sessionFilePath());
        user.readData();
        QCOMPARE(user.userNick(), QStringLiteral("小鹿"));
    }
};
LUMENAR_TEST(UserModelTest)

#include "tst_usermodel.moc"
