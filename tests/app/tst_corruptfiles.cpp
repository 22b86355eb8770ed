#include "support/TestRegistry.h"
#include "ShellFixture.h"

#include "app/KVConfig.h"
#include "content/ReruRightViewController.h"
#include "calculator/CalculatorFactors.h"
#include "calculator/CalculatorModel.h"
#include "platform/Plist.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/JsonValues.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {
enum class Target {
    Session,
    Preferences,
    MenuCopy,
    FactorCopy,
    Cache
};

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

QByteArray plistDocument(const QByteArray &body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">") + body +
        QByteArray("</plist>\n");
}

// The damaged content of one kind for a file of the target's format.
QByteArray damaged(Target target, const QString &damage, const QByteArray &intact)
{
    const bool plist = target == Target::Session || target == Target::Preferences;
    if (damage == QLatin1String("garbage")) {
        static const char garbage[] = "\x00\x13\xff\xfe garbage \x80";
        return QByteArray(garbage, sizeof garbage - 1);
    }
    if (damage == QLatin1String("empty"))
        return QByteArray("");
    if (damage == QLatin1String("truncated"))
        return intact.left(intact.size() / 2);
    if (damage == QLatin1String("wrong types")) {
        return plist ? plistDocument("<array><string>Kuduser</string><integer>7</integer></array>")
                     : QByteArray(R"([{"value":{"value":7}},"compulsory",950])");
    }
    if (damage == QLatin1String("deep nesting")) {
        const int depth = 100000;
        return plist
            ? plistDocument("<dict><key>Kuduser</key><string>tok</string><key>x</key>" +
                            QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth) + "</dict>")
            : QByteArray("{\"value\":") + QByteArray("[").repeated(depth) + QByteArray("]").repeated(depth) + "}";
    }
    // huge
    const QByteArray pad(8 * 1024 * 1024, 'x');
    return plist ? plistDocument("<dict><key>Kuduser</key><string>tok</string><key>KuserNick</key><string>" + pad +
                                 "</string></dict>")
                 : QByteArray(R"({"compulsory":950,"pad":")") + pad + R"("})";
}

// Replaces the file (or every file under a folder) with the damage; "a
// folder" puts a folder in the file's place.
void damage(const QString &path, Target target, const QString &kind)
{
    QStringList files;
    if (QFileInfo(path).isDir()) {
        QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    } else {
        files << path;
    }
    for (const QString &file : files) {
        const QByteArray intact = readBytes(file);
        QFile::remove(file);
        if (kind == QLatin1String("a folder")) {
            QVERIFY(QDir().mkpath(file));
            QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
        } else {
            writeBytes(file, damaged(target, kind, intact));
        }
    }
}
}

// Each file the client reads at start-up, damaged in each way a file gets
// damaged: the client starts, falls back to the shipped data, and repairs
// what it owns.
class CorruptFileTest : public QObject
{
    Q_OBJECT

private slots:
    void clientStartsOverDamagedFile_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("damage");
        const QList<QPair<const char *, Target>> targets{{"session", Target::Session},
                                                         {"preferences", Target::Preferences},
                                                         {"menu copy", Target::MenuCopy},
                                                         {"factor copy", Target::FactorCopy},
                                                         {"cache", Target::Cache}};
        const QStringList damages{QStringLiteral("garbage"),   QStringLiteral("empty"),
                                  QStringLiteral("truncated"), QStringLiteral("wrong types"),
                                  QStringLiteral("a folder"),  QStringLiteral("deep nesting"),
                                  QStringLiteral("huge")};
        for (const auto &[name, target] : targets) {
            for (const QString &kind : damages)
                QTest::addRow("%s: %s", name, qPrintable(kind)) << int(target) << kind;
        }
    }

    void clientStartsOverDamagedFile()
    {
        QFETCH(int, target);
        QFETCH(QString, damage);
        const Target t = Target(target);
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        StubServer::Reply category = ShellFixture::storableCategories();
        f.stub.route(QStringLiteral("/api.php"), QStringLiteral("m=category"), category);

        // A first run leaves every file behind, intact: a logged-in session,
        // the preferences, the documents copies and a stored answer.
        f.launch();
        auto *pane = qobject_cast<ReruRightViewController *>(f.delegate->rightController());
        QVERIFY(pane);
        pane->loadViewIfNeeded();
        QTRY_COMPARE(pane->columnLists().size(), 2);
        // Logged in, except where the stored answer is the target: nothing
        // sent with the session token is stored.
        if (t != Target::Cache) {
            f.user()->setKvuser(QStringLiteral("tok"));
            f.user()->saveData();
        }
        f.delegate.reset();
        HttpRequest::resetSharedCache();

        const QString documents = AppPaths::documentsDir();
        const QString session = UserModel::sessionFilePath();
        const QString preferences = AppPaths::preferencesDir() + QStringLiteral("/defaults.plist");
        const QString menuCopy = documents + QStringLiteral("/menulist.json");
        const QString factorCopy = documents + QStringLiteral("/calculator.dat");
        const QString path = t == Target::Session ? session
            : t == Target::Preferences            ? preferences
            : t == Target::MenuCopy               ? menuCopy
            : t == Target::FactorCopy             ? factorCopy
                                                  : HttpRequest::cacheDirectory();
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        ::damage(path, t, damage);
        if (t == Target::Preferences) {
            // Read the damaged preferences afresh, with the test's settings.
            const QVariantMap settings{
                {QStringLiteral("CONTENT_ORIGIN"), Defaults::value(QStringLiteral("CONTENT_ORIGIN"))},
                {QStringLiteral("ACCOUNT_ORIGIN"), Defaults::value(QStringLiteral("ACCOUNT_ORIGIN"))},
                {QStringLiteral("LOCATION_SOURCE"), Defaults::value(QStringLiteral("LOCATION_SOURCE"))},
                {QStringLiteral("REACHABILITY_HOST"), Defaults::value(QStringLiteral("REACHABILITY_HOST"))},
                {QStringLiteral("DEVICE_ID"), QString::fromLatin1(TestHome::kDeviceId)}};
            Defaults::reset();
            Defaults::registerDefaults(settings);
        }

        f.launch();
        // The first screen (start-up hands it no name: it titles itself from
        // the session) and the category pane, from the server as usual.
        QCOMPARE(f.centre(), QStringLiteral("code200:"));
        // Without the preferences the origins are the shipped ones, away from
        // the stub, so only the other rows can see the server's answer.
        if (t != Target::Preferences) {
            pane = qobject_cast<ReruRightViewController *>(f.delegate->rightController());
            QVERIFY(pane);
            pane->loadViewIfNeeded();
            QTRY_COMPARE(pane->columnLists().size(), 2);
        }
        // The shipped factors.
        const auto shipped = CalculatorModel::initWithDictionary(
            JsonValues::parseJson(readBytes(AppPaths::resourcePath(QStringLiteral("calculator.dat")))));
        QVERIFY(shipped && CalculatorFactors::sharedInstance()->calcuatorModel());
        QCOMPARE(CalculatorFactors::sharedInstance()->calcuatorModel()->compulsory(), shipped->compulsory());
        // The shipped settings.
        QString shippedName;
        const auto config = Plist::readFile(AppPaths::resourcePath(QStringLiteral("config.plist")));
        QVERIFY(config);
        for (const QVariant &pair : config->toList()) {
            if (pair.toMap().value(QStringLiteral("key")) == QStringLiteral("VANTA_NAME"))
                shippedName = pair.toMap().value(QStringLiteral("value")).toString();
        }
        QVERIFY(!shippedName.isEmpty());
        QCOMPARE(KVConfig::getVantaName(), shippedName);
        QCOMPARE(f.user()->kvuser().isEmpty(), t == Target::Session || t == Target::Cache);

        // Repaired, unless a folder stands in the way.
        if (damage == QLatin1String("a folder")) {
            QVERIFY(QFileInfo(path).isDir());
            return;
        }
        switch (t) {
        case Target::Session: {
            const auto v = Plist::readFile(session);
            QVERIFY(v && v->typeId() == QMetaType::QVariantMap);
            QVERIFY(v->toMap().value(QStringLiteral("Kuduser")).toString().isEmpty());
            break;
        }
        case Target::Preferences: {
            const auto v = Plist::readFile(preferences);
            QVERIFY(v && v->typeId() == QMetaType::QVariantMap);
            break;
        }
        case Target::MenuCopy:
            QCOMPARE(readBytes(menuCopy), readBytes(AppPaths::resourcePath(QStringLiteral("menulist.json"))));
            break;
        case Target::FactorCopy:
            QCOMPARE(readBytes(factorCopy), readBytes(AppPaths::resourcePath(QStringLiteral("calculator.dat"))));
            break;
        case Target::Cache:
            // Stored again, whole.
            QTRY_VERIFY(HttpRequest::sharedCache()
                            ->metaData(NetURL::VantaGetCategoryWithID(KVConfig::vantaIdText()))
                            .isValid());
            break;
        }
    }
};
LUMENAR_TEST(CorruptFileTest)

// A setting of the preferences file that is not a usable value of its kind
// gives way to the shipped one: the launch's requests still reach the server.
class UnusableSettingTest : public QObject
{
    Q_OBJECT

private slots:
    void storedOriginOfWrongType_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("a number") << QVariant(5);
        QTest::newRow("a list") << QVariant(QVariantList{QStringLiteral("http://127.0.0.1:1")});
        QTest::newRow("no scheme") << QVariant(QStringLiteral("127.0.0.1:8700"));
    }

    void storedOriginOfWrongType()
    {
        QFETCH(QVariant, stored);
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        const QString origin = f.stub.url(QString()).toString();

        // The shipped configuration points at the server; the preferences
        // file holds the content origin in a form no request can use.
        const QString config = AppPaths::resourcePath(QStringLiteral("config.plist"));
        const auto pairs = Plist::readFile(config);
        QVERIFY(pairs);
        QVariantList edited;
        for (const QVariant &pair : pairs->toList()) {
            QVariantMap entry = pair.toMap();
            if (entry.value(QStringLiteral("key")) == QStringLiteral("CONTENT_ORIGIN"))
                entry.insert(QStringLiteral("value"), origin);
            edited << entry;
        }
        QVERIFY(Plist::writeFile(config, Plist::toXml(QVariant(edited))));
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), stored);
        QVERIFY(Defaults::synchronize());
        Defaults::reset();

        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^setting CONTENT_ORIGIN: the stored value .*not usable")));
        f.launch();
        QCOMPARE(Defaults::string(QStringLiteral("CONTENT_ORIGIN")), origin);
        // The enterprise profile asked for at launch came from the server.
        QTRY_VERIFY_WITH_TIMEOUT(f.store()->companyDic().has_value(), 10000);
        QCOMPARE(f.store()->companyDic()->value(QStringLiteral("name")).toString(), QStringLiteral("测试集团"));
        QVERIFY(f.stub.countFor(QStringLiteral("/api.php")) > 0);
    }
};
LUMENAR_TEST(UnusableSettingTest)

// Saves killed half-way leave temporary copies of the session and settings
// files; the next launch removes them once its first frame is out, and
// nothing else.
class StaleTemporaryTest : public QObject
{
    Q_OBJECT

private slots:
    void launchRemovesStaleTemporaries()
    {
        ShellFixture f;
        f.writeMenu({ShellFixture::entry(QStringLiteral("200"), 1)});
        f.launch();
        f.delegate.reset();

        const QString session = UserModel::sessionFilePath();
        const QString settings = Defaults::filePath();
        QVERIFY(QFileInfo::exists(session) && QFileInfo::exists(settings));
        const QString documents = AppPaths::documentsDir();
        const QStringList stale{session + QStringLiteral(".a1b2c3"), session + QStringLiteral(".Qz05xk"),
                                settings + QStringLiteral(".k3j4h5")};
        const QStringList others{
            session + QStringLiteral(".bak"), session + QStringLiteral(".a1b2c3d"), settings + QStringLiteral(".k3j4"),
            documents + QStringLiteral("/menulist.json.a1b2c3"), documents + QStringLiteral("/notes.txt")};
        for (const QString &path : stale + others) {
            writeBytes(path, "<?xml");
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }

        f.delegate = std::make_unique<LumenarAppDelegate>();
        f.delegate->didFinishLaunching();
        // Not on the first frame's path.
        for (const QString &path : stale)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QTRY_VERIFY_WITH_TIMEOUT(f.delegate->isLaunchComplete(), 10000);
        for (const QString &path : stale)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString &path : others)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        // The files themselves are as the launch left them.
        const auto v = Plist::readFile(session);
        QVERIFY(v && v->typeId() == QMetaType::QVariantMap);
        QVERIFY(Plist::readFile(settings).has_value());
    }
};
LUMENAR_TEST(StaleTemporaryTest)

#include "tst_corruptfiles.moc"
