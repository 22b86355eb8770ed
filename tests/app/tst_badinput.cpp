#include "support/JsonCorpus.h"
#include "support/TestRegistry.h"
#include "ModelFixture.h"

#include "accounts/CodelModel.h"
#include "app/ChildrenModel.h"
#include "app/FirstMenuModel.h"
#include "app/ModelManager.h"
#include "service/Base_0ne_Model.h"
#include "calculator/CalculatorFactors.h"
#include "calculator/CalculatorModel.h"
#include "calculator/ScratchesModel.h"
#include "platform/Plist.h"
#include "service/JsonValues.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The public JSON parsing corpus fed to the record constructors and, as
// menu and factor files, to the shared store.
class RecordCorpusTest : public QObject
{
    Q_OBJECT

private:
    // The value itself, its members and elements, and each of those wrapped
    // where the records look for nested values.
    static QList<QJsonValue> probes(const QJsonValue &root)
    {
        QList<QJsonValue> out{root};
        if (root.isArray())
            for (const QJsonValue &v : root.toArray())
                out << v;
        if (root.isObject())
            for (const QJsonValue &v : root.toObject())
                out << v;
        const qsizetype direct = out.size();
        for (qsizetype i = 0; i < direct; ++i) {
            const QJsonValue v = out.at(i);
            QJsonObject nested;
            for (const char *key : {"children", "interval", "third", "glass_breakage", "scratches", "loan", "code",
                                    "type", "price", "nextGetTiming", "compulsory", "loss"})
                nested.insert(QLatin1String(key), v);
            nested.insert(QStringLiteral("isHaveChild"), 1);
            out << nested;
        }
        return out;
    }

    std::unique_ptr<ModelFixture> m_fx;

private slots:
    // One home for the whole corpus: every row rewrites the packaged files
    // and drops the documents copies. No session, so that building records
    // writes no file; odd titles reaching the session file are covered below.
    void initTestCase()
    {
        m_fx = std::make_unique<ModelFixture>();
        m_fx->delegate.setUserModel(nullptr);
    }
    void cleanupTestCase() { m_fx.reset(); }

    void records_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files =
            QDir(JsonCorpus::directory()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        QVERIFY2(files.size() > 300, qPrintable(JsonCorpus::directory()));
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << name;
    }

    void records()
    {
        QFETCH(QString, file);
        QFile f(JsonCorpus::directory() + QLatin1Char('/') + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonValue root = JsonValues::parseJson(f.readAll());

        for (const QJsonValue &v : probes(root)) {
            const bool object = v.isObject();
            QCOMPARE(FirstMenuModel::initWithDictionary(v).has_value(), object);
            QCOMPARE(ChildrenModel::initWithDictionary(v).has_value(), object);
            QCOMPARE(CodelModel::initWithDictionary(v).has_value(), object);
            QCOMPARE(Base_0ne_Model::initWithDictory(v).has_value(), object);
            QCOMPARE(ScratchesModel::initWithDictory(v).has_value(), object);
            // A factor record needs an object too (and a usable one more).
            if (!object) {
                QVERIFY(!CalculatorModel::initWithDictionary(v).has_value());
                QVERIFY(!CalculatorModel::fromUsableDocument(v).has_value());
            }
        }

        // The same bytes as the packaged menu and factor files.
        const QByteArray bytes = ModelFixture::read(f.fileName());
        m_fx->writeResource(QStringLiteral("menulist.json"), bytes);
        m_fx->writeResource(QStringLiteral("calculator.dat"), bytes);
        QFile::remove(m_fx->documentPath(QStringLiteral("calculator.dat")));
        ModelManager store;
        QVERIFY(store.MenuArray().isEmpty()); // no corpus file has the menu's nested shape
        QVERIFY(!store.startModel());
        // Nor a whole factor document.
        QVERIFY(!CalculatorFactors::sharedInstance()->calcuatorModel());
    }
};
LUMENAR_TEST(RecordCorpusTest)

// Titles from a menu file with unusual text still leave a session file that
// reads back.
class OddTitleTest : public QObject
{
    Q_OBJECT

private slots:
    void oddTitlesKeepTheSessionReadable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("control characters") << QString::fromUtf8("a\x01"
                                                                 "b\x1f"
                                                                 "\tc");
        QTest::newRow("embedded NUL") << QString::fromUtf16(u"a\u0000b", 3);
        QTest::newRow("lone surrogate") << QString::fromUtf16(u"x\xd800y", 3);
        QTest::newRow("markup") << QStringLiteral("</string><key>Kuduser</key><string>tok");
        QTest::newRow("long") << QString(100000, QLatin1Char('w'));
    }

    void oddTitlesKeepTheSessionReadable()
    {
        QFETCH(QString, name);
        ModelFixture fx;
        fx.user()->setKvuser(QStringLiteral("token"));
        QJsonObject entry{{QStringLiteral("code"), QStringLiteral("100")}, {QStringLiteral("name"), name}};
        QVERIFY(FirstMenuModel::initWithDictionary(entry));

        const auto saved = Plist::readFile(UserModel::sessionFilePath());
        QVERIFY(saved && saved->typeId() == QMetaType::QVariantMap);
        QCOMPARE(saved->toMap().value(QStringLiteral("Kuduser")).toString(), QStringLiteral("token"));
        UserModel reread;
        QVERIFY(reread.hadRegist());
    }
};
LUMENAR_TEST(OddTitleTest)

#include "tst_badinput.moc"
