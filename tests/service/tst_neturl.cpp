/*
 * Tests pin NetURL's request builders to exact encoded text. Each wireText row pairs a lambda that
 * builds a QUrl with Setup flags and the bytes expected on the wire, and init writes the five
 * origin settings and VANTA_ID into Defaults before every slot. Signed rows rebuild the raw,
 * unescaped request text, add the signing suffix, and compare the MD5 hex digest that NetURL
 * places in sign. Other slots check escaping of typed values and of template text, the scope of
 * the signatures, and how origins and the suffix are read from Defaults.
 */
#include "service/UserModel.h"
#include "platform/Defaults.h"
#include "service/CurrentSession.h"
#include "service/NetURL.h"
#include "service/QueryBuilder.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include <QCryptographicHash>
#include <QTest>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <optional>

using UrlMaker = std::function<QUrl()>;
// Registers std::function<QUrl()> with Qt's meta-type system, so a lambda can sit in a QTest data
// column and be read back with QFETCH.
Q_DECLARE_METATYPE(UrlMaker)

namespace {
// Bases as configured in init().
const QByteArray C = "http://api.example.test/api.php?";
// Base of the account service; each account row adds a .do path and its query after it.
const QByteArray A = "http://passport.example.test/mobile/";
// Signing suffix added to the raw text before hashing while SIGN_SUFFIX is unset;
// originIsNotEscaped uses this constant, while the wireText rows spell the same text out inline.
const QByteArray kSuffix = "@qolpe&tarvin*";

// Lower-case hex MD5 of the bytes: the 32-character form the sign parameter is compared with.
QByteArray md5(const QByteArray &raw)
{
    return QCryptographicHash::hash(raw, QCryptographicHash::Md5).toHex();
}

// Bit flags for a wireText row, combined with |. LoggedIn installs a session for user u-9001,
// NoVantaId removes the VANTA_ID setting, and Plain applies neither.
enum Setup {
    Plain = 0,
    LoggedIn = 1,
    NoVantaId = 2
};

// Decodes a literal explicitly as UTF-8, so non-ASCII arguments reach the builders as the intended
// characters.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Every printable ASCII character, then a tab and DEL.
const QString kAllAscii = QString::fromLatin1(
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\t\x7f");
}

class NetURLTest : public QObject
{
    Q_OBJECT

private:
    // Created anew in init and destroyed in cleanup, so it exists only while one slot runs.
    std::unique_ptr<TestHome> m_home;

    // A session whose user is "u-9001", installed as the current session
    // while it lives (the app installs its own the same way).
    struct InstalledSession
    {
        // The current session points at this member, so the object must stay where it was built
        // while installed. wireText builds it in place with std::optional::emplace, which never
        // moves it.
        UserModel user;
        // Fills in the user id, the kvuser token and the registered flag before installing the
        // address of user, so builders read a filled-in user from the first call.
        InstalledSession()
        {
            user.setUserId(QStringLiteral("u-9001"));
            user.setKvuser(QStringLiteral("token-9001"));
            user.setHadRegist(true);
            CurrentSession::install(&user);
        }
        // Installing nullptr on destruction keeps the session from outliving its row, so the next
        // row starts with no user.
        ~InstalledSession() { CurrentSession::install(nullptr); }
    };

private Q_SLOTS:
    // Runs before every slot and rewrites each origin and VANTA_ID, so a slot that changed or
    // removed one of them does not affect the next.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), QStringLiteral("http://api.example.test"));
        Defaults::setValue(QStringLiteral("ACCOUNT_ORIGIN"), QStringLiteral("http://passport.example.test"));
        Defaults::setValue(QStringLiteral("CERT_ORIGIN"), QStringLiteral("http://cert.example.test"));
        Defaults::setValue(QStringLiteral("WEATHER_ORIGIN"), QStringLiteral("http://weather.example.test"));
        Defaults::setValue(QStringLiteral("MAP_ORIGIN"), QStringLiteral("http://maps.example.test"));
        Defaults::setValue(QStringLiteral("VANTA_ID"), QStringLiteral("2046"));
    }

    void cleanup() { m_home.reset(); }

    // Each row holds a builder lambda, the Setup flags to apply, and the exact fully encoded bytes
    // expected. Values are percent-escaped, while the template parts keep their & and =. A row
    // without a session sends userid=(null), and a row without VANTA_ID sends 0 for that id.
    void wireText_data()
    {
        QTest::addColumn<UrlMaker>("make");
        QTest::addColumn<int>("setup");
        QTest::addColumn<QByteArray>("expected");

        // ---- content API, unsigned ----
        QTest::newRow("category tree") << UrlMaker([] { return NetURL::VantaGetCategoryWithID("2046"); }) << int(Plain)
                                       << C + "m=category&a=list&vanta_id=2046&datatype=json";
        // An empty argument still writes its key, with nothing after the =.
        QTest::newRow("empty argument stays empty")
            << UrlMaker([] { return NetURL::VantaGetCategoryWithID(QStringLiteral("")); }) << int(Plain)
            << C + "m=category&a=list&vanta_id=&datatype=json";
        QTest::newRow("category articles")
            << UrlMaker([] { return NetURL::VantaGetCateloryViewStartPage(20, "2046", "17"); }) << int(Plain)
            << C + "datatype=json&m=article&a=list&share=new&category_id=17&vanta_id=2046&start=20&limit=10";
        QTest::newRow("newest articles") << UrlMaker([] {
            return NetURL::NewArticlListWithPage(10, 2046);
        }) << int(Plain) << C + "m=article&a=new&share=new&vanta_id=2046&start=10&limit=10&datatype=json";
        QTest::newRow("introduction") << UrlMaker([] { return NetURL::VantaGetTelPromotionWithId("2046"); })
                                      << int(Plain) << C + "m=business&a=intro&vantaid=2046&datatype=json";
        QTest::newRow("question list") << UrlMaker([] { return NetURL::VantaGetQustionPage(3, "2046"); }) << int(Plain)
                                       << C + "m=ask&a=question_list&vantaid=2046&page=3&count=10&datatype=json";
        QTest::newRow("question info") << UrlMaker([] { return NetURL::VantaGetQustionInfoWithId("881"); })
                                       << int(Plain) << C + "m=ask&a=qa_info&questionid=881&datatype=json";
        // A null QString is written as the literal text (null), unlike the empty string in the row
        // above.
        QTest::newRow("null argument") << UrlMaker([] { return NetURL::VantaGetQustionInfoWithId(QString()); })
                                       << int(Plain) << C + "m=ask&a=qa_info&questionid=(null)&datatype=json";
        // Escaping of a value. Letters, digits and - . _ ~ ! $ ' ( ) * , ; : / @ stay literal.
        // Space, quote, #, %, &, +, <, =, >, ?, the brackets, backslash, ^, backtick, the braces,
        // |, tab and DEL are escaped, so & and = typed in a value cannot form another key.
        QTest::newRow("every ASCII character in a value")
            << UrlMaker([] { return NetURL::VantaGetQustionInfoWithId(kAllAscii); }) << int(Plain)
            << C +
                "m=ask&a=qa_info&questionid="
                "%20!%22%23$%25%26'()*%2B,-./0123456789:;%3C%3D%3E%3F@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                "%5B%5C%5D%5E_%60abcdefghijklmnopqrstuvwxyz%7B%7C%7D~%09%7F"
                "&datatype=json";
        QTest::newRow("answer list") << UrlMaker([] { return NetURL::VantaGetAnswerListWithPage(2, "881"); })
                                     << int(Plain)
                                     << C + "m=ask&a=answered_list&questionid=881&page=2&count=10&datatype=json";
        // Promotion rows carry a fixed version and count. The past variant adds isexpired=1 just
        // before share.
        QTest::newRow("promotions") << UrlMaker([] { return NetURL::GetpromotionWithVantaId(2046, 1); }) << int(Plain)
                                    << C +
                "datatype=json&m=app_promotion&a=get_image&vantaid=2046&version=2.0&page=1"
                "&count=5&share=new";
        QTest::newRow("past promotions") << UrlMaker([] { return NetURL::GetOldpromotionWithVantaId(2046, 2); })
                                         << int(Plain)
                                         << C +
                "datatype=json&m=app_promotion&a=get_image&vantaid=2046&version=2.0&page=2&count=5"
                "&isexpired=1&share=new";
        // With no session installed, userid is the text (null). uuid carries the device id seen
        // throughout these rows.
        QTest::newRow("history without session")
            << UrlMaker([] { return NetURL::GetAdvisorHistoryWithPage(1); }) << int(Plain)
            << C +
                "m=vanta&a=get_reserve_history&vanta_id=2046&datatype=json&userid=(null)"
                "&uuid=TEST-DEVICE-0001&count=10&page=1";
        QTest::newRow("history of the logged-in user")
            << UrlMaker([] { return NetURL::GetAdvisorHistoryWithPage(4); }) << int(LoggedIn)
            << C +
                "m=vanta&a=get_reserve_history&vanta_id=2046&datatype=json&userid=u-9001"
                "&uuid=TEST-DEVICE-0001&count=10&page=4";
        // With VANTA_ID removed, the builder still sends vanta_id, with the value 0, instead of
        // dropping the key.
        QTest::newRow("history without VANTA_ID")
            << UrlMaker([] { return NetURL::GetAdvisorHistoryWithPage(1); }) << int(LoggedIn | NoVantaId)
            << C +
                "m=vanta&a=get_reserve_history&vanta_id=0&datatype=json&userid=u-9001"
                "&uuid=TEST-DEVICE-0001&count=10&page=1";
        // A non-empty remark sits between count and time and has its space escaped as %20. The
        // space inside the time is escaped the same way.
        QTest::newRow("booking with remark") << UrlMaker([] {
            return NetURL::WantAdvisorRequestWithTime("2013-05-06 10:00", 2046, utf8("王五"), "13800138000", "2",
                                                      utf8("明天上午 来店"), "31");
        }) << int(LoggedIn)
                                             << C +
                "m=app_reserve&a=save&datatype=json&vantaid=2046&name=%E7%8E%8B%E4%BA%94&telephone=13800138000"
                "&count=2&remark=%E6%98%8E%E5%A4%A9%E4%B8%8A%E5%8D%88%20%E6%9D%A5%E5%BA%97"
                "&time=2013-05-06%2010:00&userid=u-9001&uuid=TEST-DEVICE-0001&shopid=31";
        // An empty remark drops the remark key altogether: count is followed directly by time.
        QTest::newRow("booking with empty remark") << UrlMaker([] {
            return NetURL::WantAdvisorRequestWithTime("2013-05-06 10:00", 2046, utf8("王五"), "13800138000", "2",
                                                      QStringLiteral(""), "31");
        }) << int(Plain)
                                                   << C +
                "m=app_reserve&a=save&datatype=json&vantaid=2046&name=%E7%8E%8B%E4%BA%94&telephone=13800138000"
                "&count=2&time=2013-05-06%2010:00&userid=(null)&uuid=TEST-DEVICE-0001&shopid=31";
        // A null remark is dropped just like an empty one, rather than being sent as (null).
        QTest::newRow("booking with null remark") << UrlMaker([] {
            return NetURL::WantAdvisorRequestWithTime("2013-05-06 10:00", 2046, "Wang", "13800138000", "2", QString(),
                                                      "31");
        }) << int(LoggedIn)
                                                  << C +
                "m=app_reserve&a=save&datatype=json&vantaid=2046&name=Wang&telephone=13800138000"
                "&count=2&time=2013-05-06%2010:00&userid=u-9001&uuid=TEST-DEVICE-0001&shopid=31";
        QTest::newRow("insurance numbers")
            << UrlMaker([] { return NetURL::VantaGetInsuranceTelWithId(2046); }) << int(Plain)
            << C + "m=app_car&a=get_insurance_phone&vantaid=2046&datatype=json";
        QTest::newRow("vip status") << UrlMaker([] { return NetURL::VantaGetVIPStatusWithId(2046, "u77"); })
                                    << int(Plain)
                                    << C + "m=app_car&a=get_member_info&vantaid=2046&userid=u77&datatype=json";
        QTest::newRow("car factors") << UrlMaker([] { return NetURL::GetCar_factorRequest(); }) << int(Plain)
                                     << C + "m=app_car&a=get_car_factor&vantaid=2046&datatype=json";
        QTest::newRow("car factors without VANTA_ID")
            << UrlMaker([] { return NetURL::GetCar_factorRequest(); }) << int(NoVantaId)
            << C + "m=app_car&a=get_car_factor&vantaid=0&datatype=json";
        // The empty pair between the two & signs is part of the expected text;
        // typedDelimitersStayInTheirValue lists it as a key with an empty name.
        QTest::newRow("plate rule keeps the double &&")
            << UrlMaker([] { return NetURL::VantaGetCarLimitVantaId("2046", utf8("北京")); }) << int(Plain)
            << C + "m=app_car&a=get_plate_rule&&vantaid=2046&city=%E5%8C%97%E4%BA%AC&datatype=json";
        QTest::newRow("store cities") << UrlMaker([] { return NetURL::VantaShopCityListWithId(2046); }) << int(Plain)
                                      << C + "m=vanta&a=get_shop_city_list&vanta_id=2046&datatype=json";
        QTest::newRow("stores of a city")
            << UrlMaker([] { return NetURL::VantaShopListWithId(2046, utf8("上海")); }) << int(Plain)
            << C +
                "m=vanta&a=get_shop_list&vanta_id=2046&city_name=%E4%B8%8A%E6%B5%B7"
                "&datatype=json";
        QTest::newRow("store detail") << UrlMaker([] { return NetURL::VantaGetShopDetailVantaId("2046", "31"); })
                                      << int(Plain)
                                      << C + "m=vanta&a=get_shop_info&vanta_id=2046&shop_id=31&datatype=json";
        QTest::newRow("vip types") << UrlMaker([] { return NetURL::VantaGetVIPTypeVantaId("2046"); }) << int(Plain)
                                   << C + "m=vanta&a=get_reru_vip_type&vanta_id=2046&datatype=json";
        QTest::newRow("home article") << UrlMaker([] {
            return NetURL::VantaGetHomeDetailArticleWithArticleId("501", "2046");
        }) << int(Plain) << C + "m=article&a=view&vanta_id=2046&article_id=501&datatype=json";

        // ---- content API, signed over the whole text ----
        {
            // In signed content rows, raw is the unescaped text, base included, with spaces and
            // non-ASCII characters exactly as typed. sign is the MD5 hex of raw plus the suffix,
            // and it is appended after the escaped query as the last parameter.
            const QByteArray raw = C +
                "m=ask&a=question_add&question=保养 多少钱&tags=星驰汽车&vantaid=2046"
                "&userid=u77&sid=TEST-DEVICE-0001&product_code=4003&datatype=json";
            // The user variant puts userid between vantaid and sid, and tags come before vantaid.
            QTest::newRow("ask as a user: Chinese text with a space") << UrlMaker([] {
                return NetURL::VantaTWWithUserId("u77", "2046", utf8("星驰汽车"), utf8("保养 多少钱"));
            }) << int(Plain)
                                                                      << C +
                    "m=ask&a=question_add&question=%E4%BF%9D%E5%85%BB%20%E5%A4%9A%E5%B0%91%E9%92%B1"
                    "&tags=%E6%98%9F%E9%A9%B0%E6%B1%BD%E8%BD%A6&vantaid=2046&userid=u77"
                    "&sid=TEST-DEVICE-0001&product_code=4003&datatype=json&sign=" +
                    md5(raw + "@qolpe&tarvin*");
        }
        {
            // The raw text holds the question as typed, with & = ? left bare. Only the wire text
            // escapes them, as %26, %3D and %3F, so the signature is over the typed characters.
            const QByteArray raw = C +
                "m=ask&a=question_add&question=A&b=1?&tags=星驰汽车&vantaid=2046"
                "&sid=TEST-DEVICE-0001&product_code=4003&datatype=json";
            QTest::newRow("ask anonymously: typed & = ? signed raw, sent escaped")
                << UrlMaker([] { return NetURL::VantaTWandvantaId("2046", utf8("星驰汽车"), "A&b=1?"); }) << int(Plain)
                << C +
                    "m=ask&a=question_add&question=A%26b%3D1%3F&tags=%E6%98%9F%E9%A9%B0%E6%B1%BD%E8%BD%A6"
                    "&vantaid=2046&sid=TEST-DEVICE-0001&product_code=4003&datatype=json&sign=" +
                    md5(raw + "@qolpe&tarvin*");
        }
        {
            // Answer rows place content and questionid after product_code, and the user variant
            // adds userid before sid.
            const QByteArray raw = C +
                "m=ask&a=answering&userid=u77&sid=TEST-DEVICE-0001&product_code=4003"
                "&content=车漆 划痕&questionid=881&datatype=json";
            QTest::newRow("answer as a user")
                << UrlMaker([] { return NetURL::VantaAmswerWithUserId("u77", "881", utf8("车漆 划痕")); }) << int(Plain)
                << C +
                    "m=ask&a=answering&userid=u77&sid=TEST-DEVICE-0001&product_code=4003"
                    "&content=%E8%BD%A6%E6%BC%86%20%E5%88%92%E7%97%95&questionid=881&datatype=json&sign=" +
                    md5(raw + "@qolpe&tarvin*");
        }
        {
            // A null question id is written as (null) in both the raw text and the wire text, so
            // the signature covers that literal.
            const QByteArray raw = C +
                "m=ask&a=answering&sid=TEST-DEVICE-0001&product_code=4003&content=ok"
                "&questionid=(null)&datatype=json";
            QTest::newRow("answer anonymously, null question signed as (null)")
                << UrlMaker([] { return NetURL::VantaAmswerWithquestionid(QString(), "ok"); }) << int(Plain)
                << C +
                    "m=ask&a=answering&sid=TEST-DEVICE-0001&product_code=4003&content=ok"
                    "&questionid=(null)&datatype=json&sign=" +
                    md5(raw + "@qolpe&tarvin*");
        }
        {
            // Unlike the booking rows, this builder keeps an empty remark as remark= with no
            // value, and the signature covers that trailing remark=.
            const QByteArray raw = C +
                "m=app_car&a=apply_member&datatype=json&vantaid=2046&name=李 四&userid=u77"
                "&telephone=13800138000&remark=";
            QTest::newRow("vip application with empty remark")
                << UrlMaker([] { return NetURL::VIPApplicationWithId(2046, utf8("李 四"), "u77", "13800138000", ""); })
                << int(Plain)
                << C +
                    "m=app_car&a=apply_member&datatype=json&vantaid=2046&name=%E6%9D%8E%20%E5%9B%9B&userid=u77"
                    "&telephone=13800138000&remark=&sign=" +
                    md5(raw + "@qolpe&tarvin*");
        }

        // ---- appointment save with an item: signed up to "&id=" ----
        {
            // For an item booking, the signed text stops at &id=7. On the wire, time, shopid,
            // userid and uuid follow the id but are left out of the signature, and sign comes
            // last.
            const QByteArray raw = C +
                "m=app_reserve&a=save&datatype=json&vantaid=2046&name=王五&telephone=13800138000"
                "&count=2&remark=明天上午 来店&id=7";
            QTest::newRow("booking an item with remark") << UrlMaker([] {
                return NetURL::WantAdvisorRequestWithTime("2013-05-06 10:00", 2046, utf8("王五"), "13800138000", "2",
                                                          "7", "31", utf8("明天上午 来店"));
            }) << int(LoggedIn)
                                                         << C +
                    "m=app_reserve&a=save&datatype=json&vantaid=2046&name=%E7%8E%8B%E4%BA%94"
                    "&telephone=13800138000&count=2&remark=%E6%98%8E%E5%A4%A9%E4%B8%8A%E5%8D%88%20%E6%9D%A5%E5%BA%97"
                    "&id=7&time=2013-05-06%2010:00&shopid=31&userid=u-9001&uuid=TEST-DEVICE-0001&sign=" +
                    md5(raw + "@qolpe&tarvin*");
        }
        {
            // With an empty remark, the remark key is dropped from both the raw and the wire text,
            // so count is followed directly by id.
            const QByteArray raw = C +
                "m=app_reserve&a=save&datatype=json&vantaid=2046&name=王五&telephone=13800138000"
                "&count=2&id=7";
            QTest::newRow("booking an item with empty remark") << UrlMaker([] {
                return NetURL::WantAdvisorRequestWithTime("2013-05-06 10:00", 2046, utf8("王五"), "13800138000", "2",
                                                          "7", "31", QStringLiteral(""));
            }) << int(Plain)
                                                               << C +
                    "m=app_reserve&a=save&datatype=json&vantaid=2046&name=%E7%8E%8B%E4%BA%94"
                    "&telephone=13800138000&count=2&id=7&time=2013-05-06%2010:00&shopid=31&userid=(null)"
                    "&uuid=TEST-DEVICE-0001&sign=" +
                    md5(raw + "@qolpe&tarvin*");
        }

        // ---- account service ----
        QTest::newRow("login sends the password digest")
            << UrlMaker([] { return NetURL::VantaGetLoginWithEmail("driver@example.test", "secret 1"); }) << int(Plain)
            << A + "login.do?email=driver@example.test&password=" + md5("secret 1") +
                "&sourceId=corvina&id=TEST-DEVICE-0001&mobileType=iphone";
        // A null account is sent as (null). As in the row above, the password travels only as its
        // MD5 hex, never as text.
        QTest::newRow("login with null account")
            << UrlMaker([] { return NetURL::VantaGetLoginWithEmail(QString(), "pw"); }) << int(Plain)
            << A + "login.do?email=(null)&password=" + md5("pw") +
                "&sourceId=corvina&id=TEST-DEVICE-0001&mobileType=iphone";
        {
            const QByteArray raw = A +
                "mobilecapcha.do?capchaSource=Xvt&capchaType=Register&id=TEST-DEVICE-0001"
                "&mobileType=iphone&phone=13800138000&sourceId=reru&privateKey=@qolpe&tarvin*";
            QTest::newRow("sms code for registration")
                << UrlMaker([] { return NetURL::GetMobilecapchaWithPhoneNaber("13800138000", "Register"); })
                << int(Plain)
                << A +
                    "mobilecapcha.do?capchaSource=Xvt&capchaType=Register&id=TEST-DEVICE-0001&mobileType=iphone"
                    "&phone=13800138000&sourceId=reru&ip=127.0.0.1&sign=" +
                    md5(raw);
        }
        {
            const QByteArray raw = A +
                "mobilecapcha.do?capchaSource=Xvt&capchaType=FindPassword&id=TEST-DEVICE-0001"
                "&mobileType=iphone&phone=13900139000&sourceId=reru&privateKey=@qolpe&tarvin*";
            QTest::newRow("sms code for a password reset")
                << UrlMaker([] { return NetURL::GetMobilecapchaWithPhoneNaber("13900139000", "FindPassword"); })
                << int(Plain)
                << A +
                    "mobilecapcha.do?capchaSource=Xvt&capchaType=FindPassword&id=TEST-DEVICE-0001"
                    "&mobileType=iphone&phone=13900139000&sourceId=reru&ip=127.0.0.1&sign=" +
                    md5(raw);
        }
        {
            // The password is signed as typed but escaped on the wire, space and & included. The
            // code is outside the signature: it follows sign as capcha.
            const QByteArray raw = A +
                "registerAndLogin.do?email=13800138000&password=pa ss&1&nick=老王"
                "&id=TEST-DEVICE-0001&mobileType=iphone&sourceId=reru&privateKey=@qolpe&tarvin*";
            QTest::newRow("registration with code: password as typed, code last") << UrlMaker([] {
                return NetURL::VantaGetRegistWithEmail("13800138000", "pa ss&1", utf8("老王"), "4321");
            }) << int(Plain)
                                                                                  << A +
                    "registerAndLogin.do?email=13800138000&password=pa%20ss%261&nick=%E8%80%81%E7%8E%8B"
                    "&id=TEST-DEVICE-0001&mobileType=iphone&sourceId=reru&ip=127.0.0.1&sign=" +
                    md5(raw) + "&capcha=4321";
        }
        {
            const QByteArray raw = A +
                "registerAndLogin.do?email=driver@example.test&password=secret&nick=Driver"
                "&id=TEST-DEVICE-0001&mobileType=iphone&sourceId=reru&privateKey=@qolpe&tarvin*";
            const QByteArray wire = A +
                "registerAndLogin.do?email=driver@example.test&password=secret&nick=Driver"
                "&id=TEST-DEVICE-0001&mobileType=iphone&sourceId=reru&ip=127.0.0.1&sign=" +
                md5(raw);
            // An empty code and a null code give the same wire text, with no capcha key, and
            // sourceId stays reru.
            QTest::newRow("registration with empty code") << UrlMaker([] {
                return NetURL::VantaGetRegistWithEmail("driver@example.test", "secret", "Driver", QStringLiteral(""));
            }) << int(Plain) << wire;
            QTest::newRow("registration with null code") << UrlMaker([] {
                return NetURL::VantaGetRegistWithEmail("driver@example.test", "secret", "Driver", QString());
            }) << int(Plain) << wire;
        }
        {
            const QByteArray raw = A +
                "registerAndLogin.do?email=driver@example.test&password=secret&nick=Driver"
                "&id=TEST-DEVICE-0001&mobileType=iphone&sourceId=corvina&privateKey=@qolpe&tarvin*";
            // Calling without the code argument switches sourceId to corvina, which changes both
            // the raw text and the signature.
            QTest::newRow("registration without code operation")
                << UrlMaker([] { return NetURL::VantaGetRegistWithEmail("driver@example.test", "secret", "Driver"); })
                << int(Plain)
                << A +
                    "registerAndLogin.do?email=driver@example.test&password=secret&nick=Driver"
                    "&id=TEST-DEVICE-0001&mobileType=iphone&sourceId=corvina&ip=127.0.0.1&sign=" +
                    md5(raw);
        }
        {
            // In the reset, the password is signed raw with its space and + and sent as %20 and
            // %2B. The code again follows sign.
            const QByteArray raw = A +
                "getPwd.do?id=TEST-DEVICE-0001&mobileType=iphone&password=new pass+1"
                "&phone=13800138000&sourceId=reru&privateKey=@qolpe&tarvin*";
            QTest::newRow("password reset: password as typed")
                << UrlMaker([] { return NetURL::ChangePasswordWithPhoneNaber("13800138000", "4321", "new pass+1"); })
                << int(Plain)
                << A +
                    "getPwd.do?id=TEST-DEVICE-0001&mobileType=iphone&password=new%20pass%2B1&phone=13800138000"
                    "&sourceId=reru&ip=127.0.0.1&sign=" +
                    md5(raw) + "&capcha=4321";
        }
        // Logout sends the fixed id=1111 instead of the device id used elsewhere.
        QTest::newRow("logout") << UrlMaker([] { return NetURL::VantaOutLoginWithId("u77"); }) << int(Plain)
                                << A + "logout.do?userId=u77&sourceId=corvina&id=1111&mobileType=iphone";
        // In the kvuser token, the / stays literal while = is escaped.
        QTest::newRow("auto login") << UrlMaker([] { return NetURL::VantaAutoLoginByKVuser("tok/9="); }) << int(Plain)
                                    << A +
                "autoLogin.do?kvuser=tok/9%3D&sourceId=corvina&id=TEST-DEVICE-0001"
                "&mobileType=iphone";

        // ---- certification service ----
        QTest::newRow("certification") << UrlMaker([] {
            return NetURL::VantaGetEnterpriseCertification("QY-001");
        }) << int(Plain) << QByteArray("http://cert.example.test/dataModuleApiByDocIden.do?dociden=QY-001");

        // ---- addresses built around the catalogue ----
        QTest::newRow("reserve tips") << UrlMaker([] { return NetURL::reserveTipsURL(); }) << int(Plain)
                                      << C + "m=app_reserve&a=get_reserve_tips&vantaid=2046&datatype=json";
        QTest::newRow("reserve tips without VANTA_ID")
            << UrlMaker([] { return NetURL::reserveTipsURL(); }) << int(NoVantaId)
            << C + "m=app_reserve&a=get_reserve_tips&vantaid=0&datatype=json";
        QTest::newRow("reserve types") << UrlMaker([] { return NetURL::reserveTypeURL(); }) << int(Plain)
                                       << C + "m=app_reserve&a=get_reserve_type&vantaid=2046&datatype=json";
        QTest::newRow("weather") << UrlMaker([] { return NetURL::weatherURL("101010100"); }) << int(Plain)
                                 << QByteArray("http://weather.example.test/data/101010100.html");
        // Coordinates print with six fractional digits and keep a minus sign. The comma between
        // latitude and longitude stays literal.
        QTest::newRow("map directions")
            << UrlMaker([] { return NetURL::mapDirectionsURL(31.2304, 121.4737, 31.22, -121.5); }) << int(Plain)
            << QByteArray("http://maps.example.test/maps?saddr=31.230400,121.473700&daddr=31.220000,-121.500000");
        // The article reader address carries no datatype=json, unlike the content API rows.
        QTest::newRow("article reader") << UrlMaker([] { return NetURL::articleReaderURL("2046", "501"); })
                                        << int(Plain) << C + "m=article&a=view2&vanta_id=2046&article_id=501";
    }

    // Applies the row's flags before building, and the optional keeps the session alive until the
    // slot returns. Both encoded forms are compared, so toString(FullyEncoded) and toEncoded must
    // agree byte for byte.
    void wireText()
    {
        QFETCH(UrlMaker, make);
        QFETCH(int, setup);
        QFETCH(QByteArray, expected);

        // Stays empty for rows without LoggedIn, so no session is current while the URL is built.
        std::optional<InstalledSession> session;
        if (setup & LoggedIn)
            session.emplace();
        // The removal lasts only until the next init writes VANTA_ID again.
        if (setup & NoVantaId)
            Defaults::removeValue(QStringLiteral("VANTA_ID"));

        const QUrl url = make();
        // An invalid URL fails with QUrl's own error text rather than a bare mismatch.
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));
        QCOMPARE(url.toString(QUrl::FullyEncoded).toUtf8(), expected);
        QCOMPARE(url.toEncoded(), expected);
    }

    // A typed delimiter inside a value must neither add nor change a query key.
    void typedDelimitersStayInTheirValue_data()
    {
        // The columns are: the builder, every decoded query key in order, the key under test, and
        // the text typed into it, which must decode back unchanged.
        QTest::addColumn<UrlMaker>("make");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");

        QTest::newRow("question with &userid=")
            << UrlMaker([] { return NetURL::VantaTWandvantaId("2046", "tag", "a&userid=1"); })
            << QStringList{"m", "a", "question", "tags", "vantaid", "sid", "product_code", "datatype", "sign"}
            << QStringLiteral("question") << QStringLiteral("a&userid=1");
        // The double & of the plate rule shows up as a key with an empty name.
        QTest::newRow("city with = and &") << UrlMaker([] { return NetURL::VantaGetCarLimitVantaId("2046", "x=y&z"); })
                                           << QStringList{"m", "a", "", "vantaid", "city", "datatype"}
                                           << QStringLiteral("city") << QStringLiteral("x=y&z");
        // The key list shows that % # + ? all stay inside the remark: # starts no fragment, and +
        // does not decode to a space.
        QTest::newRow("remark with % # + ?") << UrlMaker([] {
            return NetURL::WantAdvisorRequestWithTime("t", 2046, "n", "1", "2", "50% off #1 + more?", "31");
        }) << QStringList{"m",     "a",      "datatype", "vantaid", "name", "telephone",
                          "count", "remark", "time",     "userid",  "uuid", "shopid"}
                                             << QStringLiteral("remark") << QStringLiteral("50% off #1 + more?");
        QTest::newRow("name with &telephone=")
            << UrlMaker([] { return NetURL::VIPApplicationWithId(2046, "A&telephone=0", "u", "139", "r"); })
            << QStringList{"m", "a", "datatype", "vantaid", "name", "userid", "telephone", "remark", "sign"}
            << QStringLiteral("name") << QStringLiteral("A&telephone=0");
        // A # in the password must not cut the query into a fragment, and &capcha= must not add a
        // key. With an empty code, no capcha key appears at all.
        QTest::newRow("registration password with &capcha=")
            << UrlMaker([] { return NetURL::VantaGetRegistWithEmail("e@x.test", "p&capcha=1#", "n", ""); })
            << QStringList{"email", "password", "nick", "id", "mobileType", "sourceId", "ip", "sign"}
            << QStringLiteral("password") << QStringLiteral("p&capcha=1#");
        QTest::newRow("answer content 1+1=2")
            << UrlMaker([] { return NetURL::VantaAmswerWithquestionid("9", utf8("1+1=2 对吗？")); })
            << QStringList{"m", "a", "sid", "product_code", "content", "questionid", "datatype", "sign"}
            << QStringLiteral("content") << utf8("1+1=2 对吗？");
    }

    // Decodes the whole query and compares the sequence of keys, so an extra, missing or reordered
    // key fails. Then the one value must equal the typed text.
    void typedDelimitersStayInTheirValue()
    {
        QFETCH(UrlMaker, make);
        QFETCH(QStringList, keys);
        QFETCH(QString, key);
        QFETCH(QString, typed);

        const QUrl url = make();
        QVERIFY(url.isValid());
        // An unescaped # anywhere would turn the rest of the address into a fragment.
        QVERIFY(!url.hasFragment());
        const QUrlQuery query(url);
        QStringList seen;
        for (const auto &item : query.queryItems(QUrl::FullyDecoded))
            seen << item.first;
        QCOMPARE(seen, keys);
        QCOMPARE(query.queryItemValue(key, QUrl::FullyDecoded), typed);
    }

    // Template text (here the configured origin) keeps every character the
    // standard escaping allows, delimiters included.
    void templateTextKeepsLegalCharacters()
    {
        // Template escaping leaves & + = ? literal as well, unlike value escaping, because they
        // separate the parts of a template. Space, quote, #, % and the others are still escaped,
        // and non-ASCII text is escaped as its UTF-8 bytes.
        QCOMPARE(QueryBuilder::escapeTemplate(kAllAscii),
                 QByteArray("%20!%22%23$%25&'()*+,-./0123456789:;%3C=%3E?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                            "%5B%5C%5D%5E_%60abcdefghijklmnopqrstuvwxyz%7B%7C%7D~%09%7F"));
        QCOMPARE(QueryBuilder::escapeTemplate(utf8("中 文")), QByteArray("%E4%B8%AD%20%E6%96%87"));
    }

    // A SIGN_SUFFIX setting replaces the suffix for both signature styles: it is added after the
    // raw text for the content service and used as the privateKey value for the account service.
    void signSuffixComesFromTheSetting()
    {
        Defaults::setValue(QStringLiteral("SIGN_SUFFIX"), QStringLiteral("other-suffix"));
        const QUrl url = NetURL::VantaAmswerWithquestionid("9", "ok");
        const QByteArray raw = C +
            "m=ask&a=answering&sid=TEST-DEVICE-0001&product_code=4003&content=ok&questionid=9"
            "&datatype=json";
        // The sign value is ASCII hex, so toLatin1 gives bytes that compare directly with md5.
        QCOMPARE(QUrlQuery(url).queryItemValue("sign").toLatin1(), md5(raw + "other-suffix"));

        const QUrl code = NetURL::GetMobilecapchaWithPhoneNaber("139", "Register");
        const QByteArray codeRaw = A +
            "mobilecapcha.do?capchaSource=Xvt&capchaType=Register&id=TEST-DEVICE-0001"
            "&mobileType=iphone&phone=139&sourceId=reru&privateKey=other-suffix";
        QCOMPARE(QUrlQuery(code).queryItemValue("sign").toLatin1(), md5(codeRaw));
    }

    // The signature of the item booking does not cover the pieces after the id.
    void bookingSignatureIgnoresTrailingPieces()
    {
        // The second booking changes the time and the shop, which both follow the id and lie
        // outside the signed text. The third changes only the id.
        const QUrl first = NetURL::WantAdvisorRequestWithTime("2013-05-06 10:00", 2046, "n", "1", "2", "7", "31", "");
        const QUrl second = NetURL::WantAdvisorRequestWithTime("2014-01-01 09:00", 2046, "n", "1", "2", "7", "99", "");
        const QUrl third = NetURL::WantAdvisorRequestWithTime("2013-05-06 10:00", 2046, "n", "1", "2", "8", "31", "");
        const QString sign = QUrlQuery(first).queryItemValue("sign");
        // A 32-character value shows that an MD5 hex digest is present. The other two comparisons
        // show that only the id moves it.
        QCOMPARE(sign.size(), 32);
        QCOMPARE(QUrlQuery(second).queryItemValue("sign"), sign);
        QVERIFY(QUrlQuery(third).queryItemValue("sign") != sign);
    }

    // Builds once, then changes both origins. The next builds must show the new host, port and
    // https scheme, so the origins are read at every call.
    void originsAreReadAtEachCall()
    {
        QCOMPARE(NetURL::VantaGetVIPTypeVantaId("1").host(), QStringLiteral("api.example.test"));
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), QStringLiteral("http://127.0.0.1:8700"));
        Defaults::setValue(QStringLiteral("ACCOUNT_ORIGIN"), QStringLiteral("https://127.0.0.1:8701"));
        QCOMPARE(NetURL::VantaGetVIPTypeVantaId("1").toEncoded(),
                 QByteArray("http://127.0.0.1:8700/api.php?m=vanta&a=get_reru_vip_type&vanta_id=1&datatype=json"));
        QCOMPARE(
            NetURL::VantaOutLoginWithId("u").toEncoded(),
            QByteArray("https://127.0.0.1:8701/mobile/logout.do?userId=u&sourceId=corvina&id=1111&mobileType=iphone"));
    }

    // An origin is an address already: it reaches the wire as it stands,
    // brackets of an IPv6 host included, and the signature covers it raw.
    void originIsNotEscaped_data()
    {
        // The columns are: the origin setting to change, a builder that uses it, and the expected
        // text after the origin.
        QTest::addColumn<QString>("key");
        QTest::addColumn<UrlMaker>("make");
        QTest::addColumn<QByteArray>("path");

        // Only the content row is signed, so only it exercises the sign branch below.
        QTest::newRow("content, signed") << "CONTENT_ORIGIN"
                                         << UrlMaker([] { return NetURL::VantaAmswerWithquestionid("9", "ok"); })
                                         << QByteArray("/api.php?m=ask&a=answering&sid=TEST-DEVICE-0001"
                                                       "&product_code=4003&content=ok&questionid=9&datatype=json");
        QTest::newRow("account") << "ACCOUNT_ORIGIN" << UrlMaker([] { return NetURL::VantaOutLoginWithId("u"); })
                                 << QByteArray("/mobile/logout.do?userId=u&sourceId=corvina&id=1111&mobileType=iphone");
        QTest::newRow("certification") << "CERT_ORIGIN"
                                       << UrlMaker([] { return NetURL::VantaGetEnterpriseCertification("QY-001"); })
                                       << QByteArray("/dataModuleApiByDocIden.do?dociden=QY-001");
        QTest::newRow("weather") << "WEATHER_ORIGIN" << UrlMaker([] { return NetURL::weatherURL("101010100"); })
                                 << QByteArray("/data/101010100.html");
        QTest::newRow("map") << "MAP_ORIGIN" << UrlMaker([] { return NetURL::mapDirectionsURL(1, 2, 3, 4); })
                             << QByteArray("/maps?saddr=1.000000,2.000000&daddr=3.000000,4.000000");
    }

    // For each origin, which covers bracketed IPv6 hosts with and without a port, the wire text
    // must be the origin bytes followed by the path, unescaped. For a signed URL, the sign value
    // must be the MD5 of that raw text plus kSuffix.
    void originIsNotEscaped()
    {
        QFETCH(QString, key);
        QFETCH(UrlMaker, make);
        QFETCH(QByteArray, path);
        for (const QByteArray origin : {QByteArray("http://[::1]:8700"), QByteArray("http://127.0.0.1:8700"),
                                        QByteArray("https://[2001:db8::7]")}) {
            Defaults::setValue(key, QString::fromLatin1(origin));
            const QUrl url = make();
            QVERIFY2(url.isValid(), origin.constData());
            QByteArray wire = url.toEncoded();
            QByteArray expected = origin + path;
            // The signed request carries its signature last; it is made over the raw text.
            if (wire.contains("&sign=")) {
                // 6 is the length of "&sign=". The digest is everything after it, and truncating
                // at that point leaves the text that is compared with origin plus path.
                const qsizetype at = wire.indexOf("&sign=");
                QCOMPARE(wire.mid(at + 6), md5(expected + kSuffix));
                wire.truncate(at);
            }
            QCOMPARE(wire, expected);
        }
    }

    // articleReaderText returns text, not a QUrl, with nothing escaped: the space in the id stays
    // a space, and a null article id becomes (null).
    void articleReaderTextIsNotEscaped()
    {
        QCOMPARE(NetURL::articleReaderText(utf8("20 46"), QString()),
                 QString::fromUtf8(C) + utf8("m=article&a=view2&vanta_id=20 46&article_id=(null)"));
    }
};

LUMENAR_TEST(NetURLTest)

#include "tst_neturl.moc"
