/*
 * Builds every address the client requests. Each builder starts a QueryBuilder on an origin read
 * from Defaults plus a fixed path, then fills a query template with its arguments, listed in the
 * order of their placeholders. Some calls append a digest of the text so far combined with the
 * configured suffix: the content API signs everything before "&sign=", and the account service
 * signs the text before "&ip=". Enterprise, user and device values are read from Defaults,
 * CurrentSession and Device when each URL is built. isSessionService and isUserScoped classify
 * finished URLs against the same origins, for HttpRequest's token handling.
 */
#include "service/NetURL.h"

#include "platform/Defaults.h"
#include "platform/Device.h"
#include "service/QueryBuilder.h"
#include "service/CurrentSession.h"
#include "service/JsonValues.h"
#include "util/MD5.h"

#include <QUrlQuery>

namespace {
// Sent as the ip value by both registration builders; the captcha and password-reset builders
// write the same address literally in their templates.
const QString kLocalIp = QStringLiteral("127.0.0.1");
// The sourceId sent by login and by the registration overload without a code; the other account
// calls write their source literally.
const QString kSourceLogin = QStringLiteral("corvina");
const QString kSourceSms = QStringLiteral("reru");

QString num(int value)
{
    return QString::number(value);
}

// Read on every call and sent under different keys ("id", "sid" or "uuid"), depending on the
// endpoint.
QString deviceId()
{
    return Device::uniqueIdentifier();
}

// Read when the URL is built, so a URL built before a login or logout keeps the user id of that
// moment.
QString currentUserId()
{
    return CurrentSession::userId();
}

// The enterprise, read as the configuration reads it.
int vantaId()
{
    return Defaults::integer(QStringLiteral("VANTA_ID"));
}

// Read on every call, so a changed configuration reaches the next URL built. The keys used are
// CONTENT_ORIGIN, ACCOUNT_ORIGIN, CERT_ORIGIN, WEATHER_ORIGIN and MAP_ORIGIN.
QString origin(const char *key)
{
    return Defaults::string(QString::fromLatin1(key));
}

// The paths after each service's origin.
constexpr QStringView kContentPath = u"/api.php?";
constexpr QStringView kAccountPath = u"/mobile/";
constexpr QStringView kCertificationPath = u"/dataModuleApiByDocIden.do?";

// A new builder for each URL, so no query text is shared between calls.
QueryBuilder contentQuery()
{
    return QueryBuilder(origin("CONTENT_ORIGIN"), kContentPath);
}

QueryBuilder accountQuery(QStringView path)
{
    QueryBuilder b(origin("ACCOUNT_ORIGIN"), kAccountPath);
    b.appendLiteral(path);
    return b;
}

// Content API signing: the whole text so far followed by the suffix.
QUrl signedWhole(QueryBuilder &b)
{
    const QString sign = b.digest(NetURL::signSuffix());
    b.append(u"&sign=%@", {sign});
    return b.url();
}

// Account service signing: the text so far (up to, not including, "&ip=")
// followed by "&privateKey=" and the suffix.
QString accountSign(const QueryBuilder &b)
{
    return b.digest(QStringLiteral("&privateKey=") + NetURL::signSuffix());
}
}

// ---- content API ----

QUrl NetURL::VantaGetCategoryWithID(const QString &vantaId)
{
    return contentQuery().append(u"m=category&a=list&vanta_id=%@&datatype=json", {vantaId}).url();
}

// Arguments fill the template in list order, category, enterprise, then start, which differs from
// the parameter order.
QUrl NetURL::VantaGetCateloryViewStartPage(int start, const QString &vantaId, const QString &categoryId)
{
    return contentQuery()
        .append(u"datatype=json&m=article&a=list&share=new&category_id=%@&vanta_id=%@&start=%@&limit=10",
                {categoryId, vantaId, num(start)})
        .url();
}

QUrl NetURL::NewArticlListWithPage(int start, int vantaId)
{
    return contentQuery()
        .append(u"m=article&a=new&share=new&vanta_id=%d&start=%d&limit=10&datatype=json", {num(vantaId), num(start)})
        .url();
}

QUrl NetURL::VantaGetTelPromotionWithId(const QString &vantaId)
{
    return contentQuery().append(u"m=business&a=intro&vantaid=%@&datatype=json", {vantaId}).url();
}

QUrl NetURL::VantaGetQustionPage(int page, const QString &vantaId)
{
    return contentQuery()
        .append(u"m=ask&a=question_list&vantaid=%@&page=%@&count=10&datatype=json", {vantaId, num(page)})
        .url();
}

QUrl NetURL::VantaGetQustionInfoWithId(const QString &questionId)
{
    return contentQuery().append(u"m=ask&a=qa_info&questionid=%@&datatype=json", {questionId}).url();
}

QUrl NetURL::VantaGetAnswerListWithPage(int page, const QString &questionId)
{
    return contentQuery()
        .append(u"m=ask&a=answered_list&questionid=%@&page=%d&count=10&datatype=json", {questionId, num(page)})
        .url();
}

// Unlike the overload below, this one carries "userid". That makes the URL user-scoped for
// isUserScoped, and a refused token logs the session out.
QUrl NetURL::VantaTWWithUserId(const QString &userId, const QString &vantaId, const QString &tags,
                               const QString &question)
{
    QueryBuilder b = contentQuery();
    b.append(u"m=ask&a=question_add&question=%@&tags=%@&vantaid=%@&userid=%@&sid=%@&product_code=4003&datatype=json",
             {question, tags, vantaId, userId, deviceId()});
    return signedWhole(b);
}

QUrl NetURL::VantaTWandvantaId(const QString &vantaId, const QString &tags, const QString &question)
{
    QueryBuilder b = contentQuery();
    b.append(u"m=ask&a=question_add&question=%@&tags=%@&vantaid=%@&sid=%@&product_code=4003&datatype=json",
             {question, tags, vantaId, deviceId()});
    return signedWhole(b);
}

QUrl NetURL::VantaAmswerWithUserId(const QString &userId, const QString &questionId, const QString &content)
{
    QueryBuilder b = contentQuery();
    b.append(u"m=ask&a=answering&userid=%@&sid=%@&product_code=4003&content=%@&questionid=%@&datatype=json",
             {userId, deviceId(), content, questionId});
    return signedWhole(b);
}

QUrl NetURL::VantaAmswerWithquestionid(const QString &questionId, const QString &content)
{
    QueryBuilder b = contentQuery();
    b.append(u"m=ask&a=answering&sid=%@&product_code=4003&content=%@&questionid=%@&datatype=json",
             {deviceId(), content, questionId});
    return signedWhole(b);
}

QUrl NetURL::GetpromotionWithVantaId(int vantaId, int page)
{
    return contentQuery()
        .append(u"datatype=json&m=app_promotion&a=get_image&vantaid=%d&version=2.0&page=%d&count=5&share=new",
                {num(vantaId), num(page)})
        .url();
}

QUrl NetURL::GetOldpromotionWithVantaId(int vantaId, int page)
{
    return contentQuery()
        .append(u"datatype=json&m=app_promotion&a=get_image&vantaid=%d&version=2.0&page=%d&count=5"
                u"&isexpired=1&share=new",
                {num(vantaId), num(page)})
        .url();
}

// Enterprise, user and device come from configuration and the session rather than from parameters,
// so this URL always follows the current login.
QUrl NetURL::GetAdvisorHistoryWithPage(int page)
{
    return contentQuery()
        .append(u"m=vanta&a=get_reserve_history&vanta_id=%d&datatype=json&userid=%@&uuid=%@&count=10&page=%d",
                {num(vantaId()), currentUserId(), deviceId(), num(page)})
        .url();
}

// A remark that is empty, "null" or "(null)" is left out entirely. For example, remark "" yields
// "...&count=2&time=..." with no remark key.
QUrl NetURL::WantAdvisorRequestWithTime(const QString &time, int vantaId, const QString &name, const QString &telephone,
                                        const QString &count, const QString &remark, const QString &shopId)
{
    QueryBuilder b = contentQuery();
    b.append(u"m=app_reserve&a=save&datatype=json&vantaid=%d&name=%@&telephone=%@&count=%@",
             {num(vantaId), name, telephone, count});
    if (!JsonValues::isEmpty(remark))
        b.append(u"&remark=%@", {remark});
    b.append(u"&time=%@&userid=%@&uuid=%@&shopid=%@", {time, currentUserId(), deviceId(), shopId});
    return b.url();
}

// This eight-parameter overload also sends the item id and a sign. Its trailing fields come in a
// different order from the overload above (time, shopid, userid, uuid), and the sign goes last.
QUrl NetURL::WantAdvisorRequestWithTime(const QString &time, int vantaId, const QString &name, const QString &telephone,
                                        const QString &count, const QString &Id, const QString &shopId,
                                        const QString &remark)
{
    QueryBuilder b = contentQuery();
    b.append(u"m=app_reserve&a=save&datatype=json&vantaid=%d&name=%@&telephone=%@&count=%@",
             {num(vantaId), name, telephone, count});
    if (!JsonValues::isEmpty(remark))
        b.append(u"&remark=%@", {remark});
    b.append(u"&id=%@", {Id});
    // The service checks only the part up to the item; the rest is not covered.
    const QString sign = b.digest(signSuffix());
    b.append(u"&time=%@&shopid=%@&userid=%@&uuid=%@&sign=%@", {time, shopId, currentUserId(), deviceId(), sign});
    return b.url();
}

QUrl NetURL::VantaGetInsuranceTelWithId(int vantaId)
{
    return contentQuery().append(u"m=app_car&a=get_insurance_phone&vantaid=%d&datatype=json", {num(vantaId)}).url();
}

// Unlike the reservation builders, the remark is always sent, even when empty, and it is covered
// by the whole-text sign.
QUrl NetURL::VIPApplicationWithId(int vantaId, const QString &name, const QString &userid, const QString &telephone,
                                  const QString &remark)
{
    QueryBuilder b = contentQuery();
    b.append(u"m=app_car&a=apply_member&datatype=json&vantaid=%d&name=%@&userid=%@&telephone=%@&remark=%@",
             {num(vantaId), name, userid, telephone, remark});
    return signedWhole(b);
}

QUrl NetURL::VantaGetVIPStatusWithId(int vantaId, const QString &userid)
{
    return contentQuery()
        .append(u"m=app_car&a=get_member_info&vantaid=%d&userid=%@&datatype=json", {num(vantaId), userid})
        .url();
}

QUrl NetURL::GetCar_factorRequest()
{
    return contentQuery().append(u"m=app_car&a=get_car_factor&vantaid=%d&datatype=json", {num(vantaId())}).url();
}

QUrl NetURL::VantaGetCarLimitVantaId(const QString &vantaId, const QString &city)
{
    // The doubled "&&" is what the service has always received.
    return contentQuery()
        .append(u"m=app_car&a=get_plate_rule&&vantaid=%@&city=%@&datatype=json", {vantaId, city})
        .url();
}

QUrl NetURL::VantaShopCityListWithId(int vantaId)
{
    return contentQuery().append(u"m=vanta&a=get_shop_city_list&vanta_id=%d&datatype=json", {num(vantaId)}).url();
}

QUrl NetURL::VantaShopListWithId(int vantaId, const QString &city)
{
    return contentQuery()
        .append(u"m=vanta&a=get_shop_list&vanta_id=%d&city_name=%@&datatype=json", {num(vantaId), city})
        .url();
}

QUrl NetURL::VantaGetShopDetailVantaId(const QString &vantaId, const QString &shopId)
{
    return contentQuery()
        .append(u"m=vanta&a=get_shop_info&vanta_id=%@&shop_id=%@&datatype=json", {vantaId, shopId})
        .url();
}

QUrl NetURL::VantaGetVIPTypeVantaId(const QString &vantaId)
{
    return contentQuery().append(u"m=vanta&a=get_reru_vip_type&vanta_id=%@&datatype=json", {vantaId}).url();
}

QUrl NetURL::VantaGetHomeDetailArticleWithArticleId(const QString &articleId, const QString &vantaId)
{
    return contentQuery()
        .append(u"m=article&a=view&vanta_id=%@&article_id=%@&datatype=json", {vantaId, articleId})
        .url();
}

// ---- account service ----

QUrl NetURL::VantaGetLoginWithEmail(const QString &account, const QString &password)
{
    const QString digest = password.isNull() ? QString() : MD5(password);
    return accountQuery(u"login.do?")
        .append(u"email=%@&password=%@&sourceId=%@&id=%@&mobileType=iphone",
                {account, digest, kSourceLogin, deviceId()})
        .url();
}

// The signed keys appear in alphabetical order. The signature covers this exact text, so
// reordering or renaming a key changes the sign.
QUrl NetURL::GetMobilecapchaWithPhoneNaber(const QString &phone, const QString &userBiz)
{
    QueryBuilder b = accountQuery(u"mobilecapcha.do?");
    b.append(u"capchaSource=Xvt&capchaType=%@&id=%@&mobileType=iphone&phone=%@&sourceId=reru",
             {userBiz, deviceId(), phone});
    const QString sign = accountSign(b);
    b.append(u"&ip=127.0.0.1&sign=%@", {sign});
    return b.url();
}

// This overload sends sourceId "reru" literally, while the one without a code uses kSourceLogin.
// The password is sent as given.
QUrl NetURL::VantaGetRegistWithEmail(const QString &account, const QString &password, const QString &nick,
                                     const QString &capcha)
{
    QueryBuilder b = accountQuery(u"registerAndLogin.do?");
    b.append(u"email=%@&password=%@&nick=%@&id=%@&mobileType=iphone&sourceId=reru",
             {account, password, nick, deviceId()});
    const QString sign = accountSign(b);
    b.append(u"&ip=%@&sign=%@", {kLocalIp, sign});
    // The code is sent after the signature and is not covered by it.
    if (!JsonValues::isEmpty(capcha))
        b.append(u"&capcha=%@", {capcha});
    return b.url();
}

QUrl NetURL::VantaGetRegistWithEmail(const QString &account, const QString &password, const QString &nick)
{
    QueryBuilder b = accountQuery(u"registerAndLogin.do?");
    b.append(u"email=%@&password=%@&nick=%@&id=%@&mobileType=iphone&sourceId=%@",
             {account, password, nick, deviceId(), kSourceLogin});
    const QString sign = accountSign(b);
    b.append(u"&ip=%@&sign=%@", {kLocalIp, sign});
    return b.url();
}

// The password and phone are in the signed part, while the code follows the sign.
QUrl NetURL::ChangePasswordWithPhoneNaber(const QString &phone, const QString &capcha, const QString &password)
{
    QueryBuilder b = accountQuery(u"getPwd.do?");
    b.append(u"id=%@&mobileType=iphone&password=%@&phone=%@&sourceId=reru", {deviceId(), password, phone});
    const QString sign = accountSign(b);
    b.append(u"&ip=127.0.0.1&sign=%@&capcha=%@", {sign, capcha});
    return b.url();
}

// Sends a fixed id rather than the device's. The "userId" key still makes the URL user-scoped,
// because isUserScoped compares keys case-insensitively.
QUrl NetURL::VantaOutLoginWithId(const QString &userId)
{
    return accountQuery(u"logout.do?").append(u"userId=%@&sourceId=corvina&id=1111&mobileType=iphone", {userId}).url();
}

// The kvuser value is a secret key for LogMask, so it is masked in logged URLs.
QUrl NetURL::VantaAutoLoginByKVuser(const QString &kvuser)
{
    return accountQuery(u"autoLogin.do?")
        .append(u"kvuser=%@&sourceId=corvina&id=%@&mobileType=iphone", {kvuser, deviceId()})
        .url();
}

// ---- certification service ----

QUrl NetURL::VantaGetEnterpriseCertification(const QString &docIden)
{
    return QueryBuilder(origin("CERT_ORIGIN"), kCertificationPath).append(u"dociden=%@", {docIden}).url();
}

// ---- bases and addresses built around the catalogue ----

QString NetURL::contentBase()
{
    return origin("CONTENT_ORIGIN") + kContentPath.toString();
}

QString NetURL::accountBase()
{
    return origin("ACCOUNT_ORIGIN") + kAccountPath.toString();
}

QString NetURL::certificationBase()
{
    return origin("CERT_ORIGIN") + kCertificationPath.toString();
}

namespace {
int portOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

// Same scheme, host and port as the base, and a path that the base's path
// begins (the whole path when `wholePath`).
bool isUnder(const QUrl &url, const QUrl &base, bool wholePath)
{
    if (!base.isValid() || base.host().isEmpty() || !url.isValid())
        return false;
    if (url.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0 ||
        url.host().compare(base.host(), Qt::CaseInsensitive) != 0 || portOf(url) != portOf(base))
        return false;
    const QString path = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded);
    const QString basePath = base.path(QUrl::FullyEncoded);
    return wholePath ? path == basePath : path.startsWith(basePath);
}
}

// Content URLs must have exactly the path "/api.php", while account URLs may have any path under
// "/mobile/". An empty or host-less origin in the configuration matches nothing.
bool NetURL::isSessionService(const QUrl &url)
{
    return isUnder(url, QUrl(contentBase()), true) || isUnder(url, QUrl(accountBase()), false);
}

// True when the query holds a "userid" key in any letter case. Logout's "userId" counts, while a
// request without a user, such as the category list, does not.
bool NetURL::isUserScoped(const QUrl &url)
{
    if (!isSessionService(url))
        return false;
    const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &item : items) {
        if (item.first.compare(QLatin1String("userid"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The configured suffix, with a built-in default when SIGN_SUFFIX is absent. Every sign in this
// file is taken with it.
QString NetURL::signSuffix()
{
    return Defaults::string(QStringLiteral("SIGN_SUFFIX"), QStringLiteral("@qolpe&tarvin*"));
}

// Built by plain concatenation on the content base rather than through the builder. Null ids
// become QueryBuilder::nullText() so the text always holds both keys.
QString NetURL::articleReaderText(const QString &vantaId, const QString &articleId)
{
    const QString v = vantaId.isNull() ? QueryBuilder::nullText() : vantaId;
    const QString a = articleId.isNull() ? QueryBuilder::nullText() : articleId;
    return contentBase() + QStringLiteral("m=article&a=view2&vanta_id=") + v + QStringLiteral("&article_id=") + a;
}

// Parsed tolerantly, so the unescaped concatenated text still becomes a URL.
QUrl NetURL::articleReaderURL(const QString &vantaId, const QString &articleId)
{
    return QUrl(articleReaderText(vantaId, articleId), QUrl::TolerantMode);
}

// Like reserveTypeURL, it takes the enterprise from the configuration at build time.
QUrl NetURL::reserveTipsURL()
{
    return contentQuery().append(u"m=app_reserve&a=get_reserve_tips&vantaid=%d&datatype=json", {num(vantaId())}).url();
}

QUrl NetURL::reserveTypeURL()
{
    return contentQuery().append(u"m=app_reserve&a=get_reserve_type&vantaid=%d&datatype=json", {num(vantaId())}).url();
}

// The city code forms part of the path, "/data/<code>.html", with no query at all.
QUrl NetURL::weatherURL(const QString &cityCode)
{
    return QueryBuilder(origin("WEATHER_ORIGIN")).append(u"/data/%@.html", {cityCode}).url();
}

// "%f" prints six decimals, so a latitude of 39.9 appears as "39.900000" in both coordinate pairs.
QUrl NetURL::mapDirectionsURL(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude)
{
    const QString query =
        QString::asprintf("maps?saddr=%f,%f&daddr=%f,%f", fromLatitude, fromLongitude, toLatitude, toLongitude);
    return QueryBuilder(origin("MAP_ORIGIN"), u"/").appendLiteral(query).url();
}
