#pragma once

#include <QString>
#include <QUrl>

// The catalogue of the platform's service requests. Each operation returns the
// complete, escaped request URL (toString(QUrl::FullyEncoded) is the text on
// the wire); requests that the services want signed carry "sign", computed
// over the unescaped text.
//
// Bases come from the settings CONTENT_ORIGIN, ACCOUNT_ORIGIN, CERT_ORIGIN and
// WEATHER_ORIGIN (scheme://host[:port]), read at each call. A null text
// argument is written "(null)"; an empty one as nothing.
class NetURL
{
public:
    // ---- content API ----
    static QUrl VantaGetCategoryWithID(const QString &vantaId);
    static QUrl VantaGetCateloryViewStartPage(int start, const QString &vantaId, const QString &categoryId);
    static QUrl NewArticlListWithPage(int start, int vantaId);
    static QUrl VantaGetTelPromotionWithId(const QString &vantaId);
    static QUrl VantaGetQustionPage(int page, const QString &vantaId);
    static QUrl VantaGetQustionInfoWithId(const QString &questionId);
    static QUrl VantaGetAnswerListWithPage(int page, const QString &questionId);
    static QUrl VantaTWWithUserId(const QString &userId, const QString &vantaId, const QString &tags,
                                  const QString &question);
    static QUrl VantaTWandvantaId(const QString &vantaId, const QString &tags, const QString &question);
    static QUrl VantaAmswerWithUserId(const QString &userId, const QString &questionId, const QString &content);
    static QUrl VantaAmswerWithquestionid(const QString &questionId, const QString &content);
    static QUrl GetpromotionWithVantaId(int vantaId, int page);
    static QUrl GetOldpromotionWithVantaId(int vantaId, int page);
    // Enterprise from the configuration, user from the current session.
    static QUrl GetAdvisorHistoryWithPage(int page);
    // Appointment save without an item (unsigned).
    static QUrl WantAdvisorRequestWithTime(const QString &time, int vantaId, const QString &name,
                                           const QString &telephone, const QString &count, const QString &remark,
                                           const QString &shopId);
    // Appointment save with an item; the signature covers the text up to "&id=".
    static QUrl WantAdvisorRequestWithTime(const QString &time, int vantaId, const QString &name,
                                           const QString &telephone, const QString &count, const QString &Id,
                                           const QString &shopId, const QString &remark);
    static QUrl VantaGetInsuranceTelWithId(int vantaId);
    static QUrl VIPApplicationWithId(int vantaId, const QString &name, const QString &userid, const QString &telephone,
                                     const QString &remark);
    static QUrl VantaGetVIPStatusWithId(int vantaId, const QString &userid);
    static QUrl GetCar_factorRequest();
    static QUrl VantaGetCarLimitVantaId(const QString &vantaId, const QString &city);
    static QUrl VantaShopCityListWithId(int vantaId);
    static QUrl VantaShopListWithId(int vantaId, const QString &city);
    static QUrl VantaGetShopDetailVantaId(const QString &vantaId, const QString &shopId);
    static QUrl VantaGetVIPTypeVantaId(const QString &vantaId);
    // Not used by any screen.
    static QUrl VantaGetHomeDetailArticleWithArticleId(const QString &articleId, const QString &vantaId);

    // ---- account service ----
    // Sends the MD5 digest of the password.
    static QUrl VantaGetLoginWithEmail(const QString &account, const QString &password);
    static QUrl GetMobilecapchaWithPhoneNaber(const QString &phone, const QString &userBiz);
    // Registration with an SMS code ("&capcha=" only when the code is not empty).
    static QUrl VantaGetRegistWithEmail(const QString &account, const QString &password, const QString &nick,
                                        const QString &capcha);
    // Registration without an SMS code (not used by any screen).
    static QUrl VantaGetRegistWithEmail(const QString &account, const QString &password, const QString &nick);
    static QUrl ChangePasswordWithPhoneNaber(const QString &phone, const QString &capcha, const QString &password);
    // Not used by any screen: logging out is local.
    static QUrl VantaOutLoginWithId(const QString &userId);
    // Not used by any screen.
    static QUrl VantaAutoLoginByKVuser(const QString &kvuser);

    // ---- certification service ----
    static QUrl VantaGetEnterpriseCertification(const QString &docIden);

    // ---- addresses the screens build around the catalogue ----
    // CONTENT_ORIGIN + "/api.php?"
    static QString contentBase();
    // ACCOUNT_ORIGIN + "/mobile/"
    static QString accountBase();
    // CERT_ORIGIN + "/dataModuleApiByDocIden.do?"
    static QString certificationBase();
    // An address of the content API (CONTENT_ORIGIN + "/api.php") or of the
    // account service (ACCOUNT_ORIGIN + "/mobile/..."): the services that
    // know the session. Other paths of the same hosts (pictures, the weather
    // feed, tiles, certification) are not.
    static bool isSessionService(const QUrl &url);
    // A request of one of those services on the user's behalf: its query
    // carries "userid" (any case), even an empty one.
    static bool isUserScoped(const QUrl &url);
    // Setting SIGN_SUFFIX, "@qolpe&tarvin*" by default.
    static QString signSuffix();
    // The article reader's page: the text is not escaped beforehand; QUrl only
    // fixes what it cannot hold as it is.
    static QString articleReaderText(const QString &vantaId, const QString &articleId);
    static QUrl articleReaderURL(const QString &vantaId, const QString &articleId);
    // Help tips and appointment item lists of the configured enterprise.
    static QUrl reserveTipsURL();
    static QUrl reserveTypeURL();
    // The weather feed's forecast of one city: WEATHER_ORIGIN + "/data/<code>.html".
    static QUrl weatherURL(const QString &cityCode);
    // A web map's directions page: MAP_ORIGIN + "/maps?saddr=%f,%f&daddr=%f,%f".
    static QUrl mapDirectionsURL(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude);
};
