/*
 * Tests ModelManager's loading of menulist.json and calculator.dat, from the resource folder or
 * from its copy in the documents folder. It also covers the FirstMenuModel and ChildrenModel
 * parsers, CodeName's writing of module titles into the UserModel session and its file, and
 * ModelManager's shared-instance rules, including how a new store resets the calculator, position
 * and store-list singletons. Every test class builds a fresh ModelFixture in init and drops it in
 * cleanup, so each test writes its own resources. Records are compared through describe and
 * factorTexts, which turn them into text.
 */
#include "support/DamagedFactors.h"
#include "support/TestRegistry.h"
#include "ModelFixture.h"

#include "app/ChildrenModel.h"
#include "app/CodeName.h"
#include "app/FirstMenuModel.h"
#include "app/ModelManager.h"
#include "calculator/CalculatorChoices.h"
#include "calculator/CalculatorFactors.h"
#include "calculator/CalculatorModel.h"
#include "stores/KnownPosition.h"
#include "stores/StoreLists.h"
#include "app/ModuleCode.h"
#include "platform/Plist.h"
#include "service/JsonValues.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sys/stat.h>

namespace {

// The factors the latest store read (the calculator's launch state).
const std::shared_ptr<const CalculatorModel> &factors()
{
    // Returns a reference to the shared pointer held by CalculatorFactors; it is null when no
    // usable record was read, which calculatorWithoutRecord checks.
    return CalculatorFactors::sharedInstance()->calcuatorModel();
}

// A menu file of the shipped shape around the given entries.
QByteArray menuFile(const QByteArray &entries)
{
    // The entry list lies two levels down, under value then value; invalidShapes shows that one
    // level more or less loads nothing.
    return "{\"status\":1,\"msg\":\"\",\"value\":{\"value\":[" + entries + "]}}";
}

QJsonValue json(const QByteArray &text)
{
    return JsonValues::parseJson(text);
}

QByteArray shippedFactors()
{
    return ModelFixture::read(QStringLiteral(":/resources/calculator.dat"));
}

// The shipped factors with the compulsory premium changed, so that a record
// shows which document it came from.
QByteArray factorsWithCompulsory(int premium)
{
    // Replaces only the compulsory factor, as text, so premium 951 becomes "951" and later reads
    // back as 951.0f.
    return DamagedFactors::edited(shippedFactors(), QStringLiteral("compulsory"),
                                  [premium](const QJsonValue &) { return QJsonValue(QString::number(premium)); });
}

// Every factor and label of a record, for comparing whole records.
QStringList factorTexts(const CalculatorModel &m)
{
    // Turning a record into strings lets QCOMPARE print which item differs. Only the fields listed
    // here are compared: every float factor, the glass rates, third-party types and rates, scratch
    // payouts with their bracket types, and loan types.
    QStringList out;
    for (float f : {m.compulsory(), m.license(), m.vehicle(), m.purchase_rate(), m.vat_rate(), m.lossValue(),
                    m.pilferValue(), m.natureValue(), m.non_deductibleValue(), m.iabilityValue()})
        out << QString::number(f);
    for (const Base_Two_Model &glass : m.glass_breakage())
        out << QStringLiteral("glass ") + glass.rate();
    for (const Base_Two_Model &cover : m.third())
        out << QStringLiteral("third %1 %2").arg(cover.type()).arg(cover.rate());
    for (const ScratchesModel &table : m.scratches()) {
        out << QStringLiteral("payout %1").arg(table.payout_amount());
        for (const Base_Two_Model &bracket : table.interval())
            out << QStringLiteral("bracket %1").arg(bracket.type());
    }
    for (const Base_0ne_Model &term : m.loan())
        out << QStringLiteral("loan ") + term.type();
    return out;
}
}

// Loading menulist.json into the shared store.
class MenuFileTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ModelFixture> m_fx;

private slots:
    void init() { m_fx = std::make_unique<ModelFixture>(); }
    void cleanup() { m_fx.reset(); }

    // The menu column uses describe's text form: first-level codes joined by ';', with child codes
    // in brackets, e.g. "400[403,401,402]". An empty string means no entries.
    void entries_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("menu");

        QTest::newRow("plain order") << menuFile(R"({"code":"200"},{"code":"100"},{"code":"900"})")
                                     << QStringLiteral("200;100;900");
        // Code 1000 is dropped wherever it appears, along with any children it carries; the next
        // rows show it first, in the middle and alone.
        QTest::newRow("first entry 1000 starts with the second")
            << menuFile(R"({"code":"1000"},{"code":"401"},{"code":"100"})") << QStringLiteral("401;100");
        QTest::newRow("1000 in the middle")
            << menuFile(R"({"code":"200"},{"code":"1000"},{"code":"100"})") << QStringLiteral("200;100");
        QTest::newRow("only 1000 entries")
            << menuFile(R"({"code":"1000"},{"code":"1000","isHaveChild":1})") << QString();
        QTest::newRow("child 1000 dropped, siblings keep order")
            << menuFile(
                   R"({"code":"400","type":4,"isHaveChild":1,"children":[{"code":"403"},{"code":"1000"},{"code":"401"},{"code":"402"}]})")
            << QStringLiteral("400[403,401,402]");
        // Children are read only when isHaveChild is 1, given as a number or as the text "1". The
        // values 0 and 2, or no value at all, ignore the children.
        QTest::newRow("isHaveChild 0 ignores children")
            << menuFile(R"({"code":"500","isHaveChild":0,"children":[{"code":"501"}]})") << QStringLiteral("500");
        QTest::newRow("isHaveChild absent ignores children")
            << menuFile(R"({"code":"500","children":[{"code":"501"}]})") << QStringLiteral("500");
        QTest::newRow("isHaveChild 2 ignores children")
            << menuFile(R"({"code":"500","isHaveChild":2,"children":[{"code":"501"}]})") << QStringLiteral("500");
        QTest::newRow("isHaveChild as text")
            << menuFile(R"({"code":"1100","isHaveChild":"1","children":[{"code":"1101"},{"code":"1102"}]})")
            << QStringLiteral("1100[1101,1102]");
        // isHaveChild 1 with no children, or with children that are not an array, still gives an
        // empty child list, shown as "[]".
        QTest::newRow("isHaveChild 1 without children")
            << menuFile(R"({"code":"1100","isHaveChild":1})") << QStringLiteral("1100[]");
        QTest::newRow("children not an array")
            << menuFile(R"({"code":"1100","isHaveChild":1,"children":{"code":"1101"}})") << QStringLiteral("1100[]");
        // Non-object entries are skipped at both levels; the remaining entries keep their order.
        QTest::newRow("entries that are not objects are left out")
            << menuFile(
                   R"(5,"",null,[],{"code":"200"},{"code":"400","isHaveChild":1,"children":["",7,{"code":"401"}]})")
            << QStringLiteral("200;400[401]");
        QTest::newRow("empty entry list") << menuFile("") << QString();
    }

    void entries()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, menu);
        m_fx->writeResource(QStringLiteral("menulist.json"), file);

        ModelManager store;
        QCOMPARE(ModelFixture::describe(store.MenuArray()), menu);
        // The start entry exists exactly when the menu has entries, and it is the first entry.
        QCOMPARE(store.startModel().has_value(), !menu.isEmpty());
        if (store.startModel())
            QCOMPARE(store.startModel()->code(), store.MenuArray().first().code());
    }

    void invalidShapes_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no resource file at all
        const QByteArray entry = R"({"code":"200","name":"最新资讯","type":1})";

        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("not JSON") << QByteArray("value: [200]");
        // chopped(3) removes the closing "]}}", leaving the JSON unterminated.
        QTest::newRow("truncated JSON") << menuFile(entry).chopped(3);
        QTest::newRow("root array") << "[{\"value\":{\"value\":[" + entry + "]}}]";
        QTest::newRow("entries one level up") << "{\"value\":[" + entry + "]}";
        QTest::newRow("entries two levels deeper") << "{\"value\":{\"value\":{\"value\":[" + entry + "]}}}";
        QTest::newRow("inner value an object") << "{\"value\":{\"value\":" + entry + "}}";
        QTest::newRow("inner value empty string") << QByteArray(R"({"value":{"value":""}})");
        QTest::newRow("outer value empty string") << QByteArray(R"({"value":""})");
        QTest::newRow("outer value null") << QByteArray(R"({"value":null})");
        QTest::newRow("wrong key") << "{\"Value\":{\"value\":[" + entry + "]}}";
        QTest::newRow("scalar document") << QByteArray("\"menu\"");
        // Bytes that are not valid UTF-8 inside one name reject the whole file, not just that
        // entry.
        QTest::newRow("not UTF-8") << QByteArray("{\"value\":{\"value\":[{\"code\":\"200\",\"name\":\"\xff\xfe\"}]}}");
    }

    void invalidShapes()
    {
        QFETCH(QByteArray, file);
        // A null array means no resource file at all, as opposed to an empty one.
        if (file.isNull())
            m_fx->removeResource(QStringLiteral("menulist.json"));
        else
            m_fx->writeResource(QStringLiteral("menulist.json"), file);

        ModelManager store;
        QVERIFY(store.MenuArray().isEmpty());
        QVERIFY(!store.startModel().has_value());
    }

    void entryFields()
    {
        // Types, flags and ids are mixed as text and numbers, and one category_id is an empty
        // string, to test how each field is converted.
        m_fx->writeResource(
            QStringLiteral("menulist.json"),
            menuFile(
                R"({"code":"0","name":"品牌故事","type":"2","article_id":"1001","category_id":"","isHaveChild":"0"},
                                        {"code":"500","name":"走进鹿鸣","type":4,"isHaveChild":1,"children":[
                                            {"code":"0","name":"企业新闻","type":"3","article_id":"","category_id":"11"},
                                            {"code":502,"name":"门店查询","type":1,"article_id":7}]})"));
        ModelManager store;
        QCOMPARE(store.MenuArray().size(), 2);

        const FirstMenuModel &article = store.MenuArray().at(0);
        QCOMPARE(article.code(), QStringLiteral("0"));
        QCOMPARE(article.name(), QStringLiteral("品牌故事"));
        QCOMPARE(article.type(), 2);
        QCOMPARE(article.article_id(), QStringLiteral("1001"));
        // An empty string stays empty rather than becoming null; an absent field is null, as
        // checked at 475.
        QCOMPARE(article.category_id(), QStringLiteral(""));
        QCOMPARE(article.isHaveChild(), 0);
        QVERIFY(article.childrenArray().isEmpty());

        const FirstMenuModel &group = store.MenuArray().at(1);
        QCOMPARE(group.type(), 4);
        QCOMPARE(group.childrenArray().size(), 2);
        const ChildrenModel &category = group.childrenArray().at(0);
        QCOMPARE(category.name(), QStringLiteral("企业新闻"));
        QCOMPARE(category.type(), 3);
        QCOMPARE(category.category_id(), QStringLiteral("11"));
        const ChildrenModel &stores = group.childrenArray().at(1);
        QCOMPARE(stores.code(), QStringLiteral("502")); // a number code reads as its text
        // A numeric article_id reads as its text, just as a numeric code does.
        QCOMPARE(stores.article_id(), QStringLiteral("7"));
        QVERIFY(stores.category_id().isNull()); // absent

        // The start entry is the first entry, even when its code is "0".
        QCOMPARE(store.startModel()->name(), QStringLiteral("品牌故事"));
        // Titles of the loaded entries reach the session and its file.
        QCOMPARE(m_fx->user()->Shop_Name(), QStringLiteral("门店查询"));
        const auto saved = Plist::readFile(UserModel::sessionFilePath());
        QVERIFY(saved);
        QCOMPARE(saved->toMap().value(QStringLiteral("Shop_Name")).toString(), QStringLiteral("门店查询"));
    }

    void typeTextOrNumber_data()
    {
        QTest::addColumn<QByteArray>("asText");
        QTest::addColumn<QByteArray>("asNumber");
        QTest::newRow("first level") << QByteArray(R"({"code":"0","name":"新车","type":"3","category_id":"12"})")
                                     << QByteArray(R"({"code":"0","name":"新车","type":3,"category_id":"12"})");
        QTest::newRow("child")
            << QByteArray(R"({"code":"1100","type":"4","isHaveChild":"1","children":[{"code":"1101","type":"1"}]})")
            << QByteArray(R"({"code":"1100","type":4,"isHaveChild":1,"children":[{"code":"1101","type":1}]})");
    }

    void typeTextOrNumber()
    {
        QFETCH(QByteArray, asText);
        QFETCH(QByteArray, asNumber);
        // The same entries, with type and isHaveChild given as text in one and as numbers in the
        // other, must parse alike.
        const auto a = FirstMenuModel::initWithDictionary(json(asText));
        const auto b = FirstMenuModel::initWithDictionary(json(asNumber));
        QVERIFY(a && b);
        QCOMPARE(a->type(), b->type());
        // Rules out both sides agreeing only because each conversion failed and gave 0.
        QVERIFY(a->type() != 0);
        QCOMPARE(a->isHaveChild(), b->isHaveChild());
        QCOMPARE(a->category_id(), b->category_id());
        QCOMPARE(a->childrenArray().size(), b->childrenArray().size());
        for (qsizetype i = 0; i < a->childrenArray().size(); ++i)
            QCOMPARE(a->childrenArray().at(i).type(), b->childrenArray().at(i).type());
    }

    void constructorsRefuseNonObjects_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("empty string") << QJsonValue(QStringLiteral(""));
        QTest::newRow("array") << json("[{\"code\":\"200\"}]");
        QTest::newRow("number") << QJsonValue(200);
    }

    void constructorsRefuseNonObjects()
    {
        QFETCH(QJsonValue, value);
        // Every value that is not an object is refused by both constructors.
        QVERIFY(!FirstMenuModel::initWithDictionary(value));
        QVERIFY(!ChildrenModel::initWithDictionary(value));
    }

    void emptyObjectGivesEmptyEntry()
    {
        // An empty object is accepted and gives defaults: a null code, type 0 and no children.
        const auto entry = FirstMenuModel::initWithDictionary(QJsonObject());
        QVERIFY(entry);
        QVERIFY(entry->code().isNull());
        QCOMPARE(entry->type(), 0);
        QCOMPARE(entry->isHaveChild(), 0);
        QVERIFY(entry->childrenArray().isEmpty());
    }

    void menuCopyReplacedEachStart()
    {
        const QString copy = m_fx->documentPath(QStringLiteral("menulist.json"));
        // The documents copy must not exist before the first store is built.
        QVERIFY(!QFileInfo::exists(copy));

        const QByteArray first = menuFile(R"({"code":"200"})");
        m_fx->writeResource(QStringLiteral("menulist.json"), first);
        {
            ModelManager store;
        }
        QCOMPARE(ModelFixture::read(copy), first);

        // A copy that already matches the resource is left as it is (no new
        // file written and flushed), unless its permissions have changed.
        struct stat made
        {
        };
        // The inode taken before and after a second start shows whether the copy was rewritten as
        // a new file.
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &made), 0);
        {
            ModelManager again;
        }
        struct stat kept
        {
        };
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &kept), 0);
        QCOMPARE(kept.st_ino, made.st_ino);
        // With the copy made read-only, the next start rewrites it: the content stays the same and
        // owner write permission is restored.
        QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner));
        {
            ModelManager again;
        }
        QCOMPARE(ModelFixture::read(copy), first);
        QVERIFY(QFile::permissions(copy) & QFileDevice::WriteOwner);

        // An edited resource replaces the copy on the next start, and the
        // copy itself is never what is read.
        const QByteArray second = menuFile(R"({"code":"100"},{"code":"900"})");
        m_fx->writeResource(QStringLiteral("menulist.json"), second);
        // The copy is overwritten with other content so the loaded menu can show which file was
        // read.
        ModelFixture::write(copy, menuFile(R"({"code":"401"})"));
        ModelManager store;
        QCOMPARE(ModelFixture::read(copy), second);
        QCOMPARE(ModelFixture::describe(store.MenuArray()), QStringLiteral("100;900"));
        // The copy stays writable so the next start can replace it.
        QVERIFY(QFileInfo(copy).isWritable());
    }

    // With no resource, the menu loads empty and an existing copy is left byte-for-byte as it was.
    void menuCopyWithoutResourceIsKeptButUnread()
    {
        const QString copy = m_fx->documentPath(QStringLiteral("menulist.json"));
        const QByteArray stale = menuFile(R"({"code":"401"})");
        ModelFixture::write(copy, stale);
        m_fx->removeResource(QStringLiteral("menulist.json"));
        ModelManager store;
        QVERIFY(store.MenuArray().isEmpty());
        QCOMPARE(ModelFixture::read(copy), stale);
    }

    void shippedMenu()
    {
        // Points at the real bundled resources instead of the fixture's files.
        AppPaths::setResourcesDir(QStringLiteral(":/resources"));
        ModelManager store;
        QVERIFY(store.startModel());
        QCOMPARE(store.startModel()->code(), QStringLiteral("200"));

        QStringList codes;
        bool article = false, category = false;
        for (const FirstMenuModel &entry : store.MenuArray()) {
            codes << entry.code();
            QVERIFY2(!entry.name().isEmpty(), qPrintable(entry.code()));
            article = article || (entry.type() == 2 && !entry.article_id().isEmpty());
            category = category || (entry.type() == 3 && !entry.category_id().isEmpty());
            // Codes that ModuleCode treats as groups must carry isHaveChild 1 and a non-empty
            // child list.
            if (ModuleCode::isGroup(entry.code().toInt())) {
                QCOMPARE(entry.isHaveChild(), 1);
                QVERIFY(!entry.childrenArray().isEmpty());
            }
            for (const ChildrenModel &child : entry.childrenArray()) {
                codes << child.code();
                QVERIFY2(!child.name().isEmpty(), qPrintable(child.code()));
                article = article || (child.type() == 2 && !child.article_id().isEmpty());
                category = category || (child.type() == 3 && !child.category_id().isEmpty());
            }
        }
        QVERIFY(article);
        QVERIFY(category);
        for (const char *code : {"100", "200", "300", "400", "401", "402", "403", "500", "501", "502", "503", "600",
                                 "700", "800", "900", "1100", "1101", "1102", "1103"})
            QVERIFY2(codes.contains(QLatin1String(code)), code);
        // The dropped code 1000 must not survive in the shipped menu at any level.
        QVERIFY(!codes.contains(QStringLiteral("1000")));

        // Every module's title was registered.
        UserModel *u = m_fx->user();
        for (const QString &title :
             {u->Offer_Name(), u->Articl_Name(), u->Want_Ad_Name(), u->Tel_Ad_Name(), u->Answer_Name(),
              u->Introduce_Name(), u->Shop_Name(), u->Category_Name(), u->Login_Name(), u->About_Name(),
              u->FeedBack_Name(), u->Pay_Name(), u->Weather_Name(), u->Insurance_Name(), u->Vip_Name()})
            QVERIFY(!title.isEmpty());
    }
};
LUMENAR_TEST(MenuFileTest)

// Module titles registered on the session.
class CodeNameTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ModelFixture> m_fx;

    using Title = QString (UserModel::*)() const;
    // Pairs each module code with the getter for its title. knownCodes uses the position in this
    // list as an index, both into allTitles and into its keys list, so the two lists must stay in
    // the same order.
    static QList<QPair<int, Title>> titles()
    {
        return {{100, &UserModel::Offer_Name},    {200, &UserModel::Articl_Name},   {401, &UserModel::Answer_Name},
                {402, &UserModel::Want_Ad_Name},  {403, &UserModel::Tel_Ad_Name},   {501, &UserModel::Introduce_Name},
                {502, &UserModel::Shop_Name},     {503, &UserModel::Category_Name}, {600, &UserModel::Vip_Name},
                {700, &UserModel::Login_Name},    {800, &UserModel::FeedBack_Name}, {900, &UserModel::About_Name},
                {1101, &UserModel::Weather_Name}, {1102, &UserModel::Pay_Name},     {1103, &UserModel::Insurance_Name}};
    }

    QStringList allTitles() const
    {
        QStringList out;
        for (const auto &[code, title] : titles())
            out << (m_fx->user()->*title)();
        return out;
    }

private slots:
    void init() { m_fx = std::make_unique<ModelFixture>(); }
    void cleanup() { m_fx.reset(); }

    void knownCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        const auto list = titles();
        // Each row is named after its code and carries that code's position in titles().
        for (int i = 0; i < list.size(); ++i)
            QTest::newRow(qPrintable(QString::number(list[i].first))) << QString::number(list[i].first) << i;
    }

    void knownCodes()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        // The session file is removed first so the file read below must have been written by this
        // call.
        QFile::remove(UserModel::sessionFilePath());
        const QStringList before = allTitles();

        const QString name = QStringLiteral("标题%1").arg(code);
        CodeName::CodeNameWithCode(code, name);

        QStringList expected = before;
        // Only the title at this code's index may change; the others must keep their earlier
        // values.
        expected[index] = name;
        QCOMPARE(allTitles(), expected);
        const auto saved = Plist::readFile(UserModel::sessionFilePath());
        QVERIFY(saved);
        const QStringList keys = {"Offer_Name",     "Articl_Name", "Answer_Name",   "Want_Ad_Name", "Tel_Ad_Name",
                                  "Introduce_Name", "Shop_Name",   "Category_Name", "Vip_Name",     "Login_Name",
                                  "FeedBack_Name",  "About_Name",  "Weather_Name",  "Pay_Name",     "Insurance_Name"};
        QCOMPARE(saved->toMap().value(keys.at(index)).toString(), name);
    }

    void codesWithoutTitle_data()
    {
        QTest::addColumn<QString>("code");
        // Group codes, the dropped code 1000 and codes not in titles() set no title, and neither
        // do the empty or null code.
        for (const char *code : {"300", "400", "500", "1100", "1000", "0", "4242", "", "abc"})
            QTest::newRow(*code ? code : "empty") << QString::fromLatin1(code);
        QTest::newRow("null") << QString();
    }

    void codesWithoutTitle()
    {
        QFETCH(QString, code);
        // A known title is set first so the saved file has content to check after the unknown code
        // is applied.
        CodeName::CodeNameWithCode(QStringLiteral("100"), QStringLiteral("优惠活动"));
        QFile::remove(UserModel::sessionFilePath());
        const QStringList before = allTitles();

        // The session file was removed beforehand, so its existence afterwards shows this call
        // saved it.
        CodeName::CodeNameWithCode(code, QStringLiteral("无效"));

        QCOMPARE(allTitles(), before);
        // The session is saved all the same.
        QVERIFY(QFileInfo::exists(UserModel::sessionFilePath()));
        const auto saved = Plist::readFile(UserModel::sessionFilePath());
        QVERIFY(saved);
        QCOMPARE(saved->toMap().value(QStringLiteral("Offer_Name")).toString(), QStringLiteral("优惠活动"));
        // The rejected name must not appear anywhere in the saved XML.
        QVERIFY(!Plist::toXml(*saved).contains("无效"));
    }

    void noSessionDoesNothing()
    {
        // With no user model on the delegate, CodeName writes no session file.
        m_fx->delegate.setUserModel(nullptr);
        QFile::remove(UserModel::sessionFilePath());
        CodeName::CodeNameWithCode(QStringLiteral("100"), QStringLiteral("优惠活动"));
        QVERIFY(!QFileInfo::exists(UserModel::sessionFilePath()));
        // Menu entries still build without a session.
        QVERIFY(FirstMenuModel::initWithDictionary(json(R"({"code":"100","name":"优惠活动"})")));
    }
};
LUMENAR_TEST(CodeNameTest)

// The shared store's life and initial values.
class ModelManagerTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ModelFixture> m_fx;

private slots:
    void init() { m_fx = std::make_unique<ModelFixture>(); }
    void cleanup() { m_fx.reset(); }

    // A new store is a new launch: its own values and the modules' state
    // made with it all start afresh.
    void initialValues()
    {
        {
            // Values a launch leaves behind do not reach the next one.
            ModelManager earlier;
            // Changes state on the store and on each shared module, which the next store must
            // reset.
            earlier.setTypeTlogin(1);
            CalculatorChoices::sharedInstance()->setTypeTreparation(5);
            CalculatorChoices::sharedInstance()->setPersonPrice(80);
            KnownPosition::sharedInstance()->setLat(39.9);
            StoreLists::sharedInstance()->setCurrentShopname(QStringLiteral("101"));
        }
        ModelManager store;
        QCOMPARE(store.typeTlogin(), 0);
        QVERIFY(!store.companyDic().has_value());
        // A fresh store still loads the fixture's menu.
        QVERIFY(store.startModel().has_value());

        const CalculatorChoices &choices = *CalculatorChoices::sharedInstance();
        QCOMPARE(choices.typeTreparation(), 2);
        QCOMPARE(choices.typeTbodyScratches(), 2);
        QCOMPARE(choices.typeTplaceOfOrigin(), 1);
        QCOMPARE(choices.personPrice(), 50);
        for (int v : {choices.typeTlossCategory(), choices.typeTnatureCategory(), choices.typeTnondeductibleCategory(),
                      choices.typeTliabilityCategory(), choices.typeTpilferCategory(), choices.typeTperforyear(),
                      choices.typeTfirstPeyFor()})
            QCOMPARE(v, 0);
        // Building the store also reads the calculator factors.
        QVERIFY(factors());

        const KnownPosition &position = *KnownPosition::sharedInstance();
        QCOMPARE(position.lat(), 0.0);
        QCOMPARE(position.lng(), 0.0);
        const StoreLists &lists = *StoreLists::sharedInstance();
        QVERIFY(!lists.currentShop());
        QVERIFY(lists.currentShopname().isNull());
        QVERIFY(lists.CompanyArray().isEmpty());
        QVERIFY(lists.cityArray().isEmpty());
    }

    void sharedInstance()
    {
        {
            // sharedInstance tracks the most recently constructed store. Once both go out of
            // scope, a call makes a new store on demand and keeps returning that same one.
            ModelManager first;
            QCOMPARE(ModelManager::sharedInstance(), &first);
            ModelManager second; // the latest one constructed is the shared one
            QCOMPARE(ModelManager::sharedInstance(), &second);
        }
        // With none alive, one is made and kept.
        ModelManager *made = ModelManager::sharedInstance();
        QVERIFY(made);
        QCOMPARE(ModelManager::sharedInstance(), made);
        QCOMPARE(made->typeTlogin(), 0);
    }

    void delegateOwnsTheStartUpStore()
    {
        auto store = std::make_unique<ModelManager>();
        ModelManager *raw = store.get();
        // Handing the delegate the store keeps it as the shared instance.
        m_fx->delegate.setModelManager(std::move(store));
        QCOMPARE(ModelManager::sharedInstance(), raw);
        // After the delegate releases its store, sharedInstance still returns a non-null one.
        m_fx->delegate.setModelManager(nullptr);
        QVERIFY(ModelManager::sharedInstance() != nullptr);
    }

    void calculatorCopyRules()
    {
        const QString copy = m_fx->documentPath(QStringLiteral("calculator.dat"));
        QVERIFY(!QFileInfo::exists(copy));
        // Each document carries its own compulsory premium, so the loaded value shows which file
        // was read.
        const QByteArray first = factorsWithCompulsory(951);
        m_fx->writeResource(QStringLiteral("calculator.dat"), first);
        {
            // First launch: the resource is copied to documents and then read.
            ModelManager store; // first launch: copied, then read
            QVERIFY(factors());
            QCOMPARE(factors()->compulsory(), 951.0f);
            QCOMPARE(ModelFixture::read(copy), first);
        }
        // A later launch keeps and reads the copy, whatever the resource now says.
        m_fx->writeResource(QStringLiteral("calculator.dat"), factorsWithCompulsory(1100));
        {
            ModelManager store;
            QVERIFY(factors());
            QCOMPARE(factors()->compulsory(), 951.0f);
        }
        // Editing the copy directly changes what the next store reads, and that copy is left
        // unrewritten.
        const QByteArray edited = factorsWithCompulsory(800);
        ModelFixture::write(copy, edited);
        ModelManager store;
        QVERIFY(factors());
        QCOMPARE(factors()->compulsory(), 800.0f);
        QCOMPARE(ModelFixture::read(copy), edited);
    }

    void calculatorWithoutRecord_data()
    {
        // The null-versus-empty distinction matters here, since an empty resource and a missing
        // one are separate rows.
        QTest::addColumn<QByteArray>("resource"); // null: no resource file
        QTest::addColumn<QByteArray>("copy");     // null: no documents copy
        QTest::newRow("neither file") << QByteArray() << QByteArray();
        QTest::newRow("resource not JSON") << QByteArray("compulsory=950") << QByteArray();
        QTest::newRow("resource empty") << QByteArray("") << QByteArray();
        QTest::newRow("resource an array") << QByteArray("[{\"compulsory\":950}]") << QByteArray();
        QTest::newRow("resource an empty string") << QByteArray("\"\"") << QByteArray();
        QTest::newRow("both broken") << QByteArray("{\"comp") << QByteArray("[]");
        // Readable JSON, but not a document the calculator can use.
        const QList<DamagedFactors::Case> damaged = DamagedFactors::cases(shippedFactors());
        QTest::newRow("resource unusable") << damaged.first().document << QByteArray();
        // The first and last damaged cases differ, so both files fail for different reasons.
        QTest::newRow("both unusable") << damaged.first().document << damaged.last().document;
    }

    void calculatorWithoutRecord()
    {
        QFETCH(QByteArray, resource);
        QFETCH(QByteArray, copy);
        if (resource.isNull())
            m_fx->removeResource(QStringLiteral("calculator.dat"));
        else
            m_fx->writeResource(QStringLiteral("calculator.dat"), resource);
        if (!copy.isNull())
            ModelFixture::write(m_fx->documentPath(QStringLiteral("calculator.dat")), copy);

        ModelManager store;
        QVERIFY(!factors());
        // The menu still loads.
        QVERIFY(store.startModel().has_value());
    }

    void damagedFactorCopy_data()
    {
        // Every row here must end with the shipped factors loaded. The copy is rewritten with the
        // shipped bytes, except a folder, which stays a folder.
        QTest::addColumn<QByteArray>("copy"); // null: a folder in its place
        QTest::newRow("garbage") << QByteArray("\x00\x7f compulsory=950");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("truncated") << shippedFactors().left(200);
        QTest::newRow("an array") << QByteArray(R"([{"compulsory":950}])");
        QTest::newRow("an empty object") << QByteArray("{}");
        // 100000 nested brackets and, in the next row, an 8 MiB string test inputs that are very
        // deep or very large.
        QTest::newRow("deeply nested") << QByteArray("[").repeated(100000) + QByteArray("]").repeated(100000);
        QTest::newRow("huge") << QByteArray(R"({"compulsory":950,"pad":")") + QByteArray(8 * 1024 * 1024, 'x') +
                QByteArray(R"("})");
        QTest::newRow("a folder") << QByteArray();
        // Whole documents with one factor or list the calculator cannot read.
        for (const DamagedFactors::Case &damaged : DamagedFactors::cases(shippedFactors()))
            QTest::newRow(damaged.name) << damaged.document;
    }

    // The shipped factors serve and the documents copy is repaired.
    void damagedFactorCopy()
    {
        QFETCH(QByteArray, copy);
        const QString path = m_fx->documentPath(QStringLiteral("calculator.dat"));
        // The expected record is parsed straight from the resource, so the whole loaded record can
        // be compared with it through factorTexts.
        const QByteArray shipped = ModelFixture::read(m_fx->resourcePath(QStringLiteral("calculator.dat")));
        const auto expected = CalculatorModel::initWithDictionary(JsonValues::parseJson(shipped));
        // A positive compulsory factor confirms the expected record itself parsed.
        QVERIFY(expected && expected->compulsory() > 0);
        if (copy.isNull())
            QVERIFY(QDir().mkpath(path));
        else
            ModelFixture::write(path, copy);

        ModelManager store;
        QVERIFY(factors());
        QCOMPARE(factorTexts(*factors()), factorTexts(*expected));
        if (copy.isNull())
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(ModelFixture::read(path), shipped);
    }
};
LUMENAR_TEST(ModelManagerTest)

#include "tst_menu.moc"
