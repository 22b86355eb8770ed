#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QJsonValue>
#include <QString>
#include <QVariant>

class LumenarAppDelegate;
class UserModel;
class LocationEngine;

// Shared, stateless helpers used by every screen.
class CommUtils
{
public:
    static LumenarAppDelegate *appDeletegate();
    static UserModel *userModel();

    // The name inside the documents / caches folder; a null QString for no name.
    static QString documentPath(const QString &name);
    static QString cachePath(const QString &name);
    static QString filePath(const QString &name);
    // Drops the HTTP response cache folder; failures are ignored.
    static void cleanWebCache();
    // The request layer hands in how its cache is emptied.
    static void setWebCacheCleaner(void (*cleaner)());
    // A setting read as the services' numbers are (leading number; 0 when unset).
    static int intSetting(const QString &key);

    // YES for anything that is not a non-empty string other than "null" and
    // "(null)": absent values, numbers, arrays, objects and JSON null count as empty.
    static bool isEmpty(const QJsonValue &value);
    static bool isEmpty(const QVariant &value);
    static bool isEmpty(const QString &text);       // a null QString is "nothing"
    static bool isEmpty(const char *text) = delete; // say which kind of value is meant
    // YES exactly for a dictionary with at least one entry.
    static bool isDictEmpty(const QJsonValue &value);
    static bool isDictEmpty(const QVariant &value);
    // The string itself, or the empty string for a non-string or an empty one.
    static QString strEmptyReturn(const QJsonValue &value);
    static QString strEmptyReturn(const QVariant &value);

    // JSON: one parse for the whole client. Undefined on any parse error; a
    // body holding a single scalar yields that scalar.
    static QJsonValue parseJson(const QByteArray &body);
    // An object or array with at least one entry.
    static bool hasEntries(const QJsonValue &value);
    static bool isEmptyString(const QJsonValue &value);
    static bool isJsonNull(const QJsonValue &value);
    // Integer/float parsing as the services' values need it: numbers as they
    // are (integers truncated), strings by their leading number after leading
    // white space (0 when there is none), true as 1, anything else 0.
    static int intValue(const QJsonValue &value);
    static float floatValue(const QJsonValue &value);
    static double doubleValue(const QJsonValue &value);
    // Text of a string or number value (integers without ".0"); a null
    // QString for anything else.
    static QString stringValue(const QJsonValue &value);

    // "N分钟前" / "N小时前" / "N天前" for a "yyyy-MM-dd HH:mm:ss" local time.
    static QString intervalSinceNow(const QString &dateText);
    static QString intervalSinceNow(const QString &dateText, const QDateTime &now);
    static QString timeChangetoStr(const QDateTime &date);
    static float autoSizeString(const QString &text, const QFont &font);
    static bool validateEmail(const QString &text);
    static bool validateTel(const QString &text);
    static void showMessageWithStr(const QString &text);

    // The font of "size N": the application font at pixel size N.
    static QFont systemFont(int pixelSize);

    // The location engine and what it knows, forwarded (0, (0, 0) and a null
    // name while no engine runs).
    static LocationEngine *locationEngine();
    // Metres from the device's last known position, longitude first.
    static double distanceFrom(double lng, double lat);
    static void currentLocation(double &lng, double &lat);
    static QString currentLocationName();
    // The distance in kilometres, "%0.1fKM".
    static QString distanceStrFrom(double lng, double lat);
    // A number as C's "%.Nf" writes it in the C locale (the exact binary
    // value rounded, ties to even).
    static QString fixedText(double value, int decimals);

    static constexpr const char *kDateFormat = "yyyy-MM-dd HH:mm:ss";
    static constexpr int kScreenWidth = 320;
    static constexpr int kNoticeFontPx = 14;
    static constexpr int kNoticeY = 385;
    static constexpr int kNoticeHeight = 30;
    static constexpr int kNoticePadding = 20;
};
