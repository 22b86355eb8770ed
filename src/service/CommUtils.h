#pragma once

#include "platform/PhoneScreen.h"
#include "util/DateText.h"
#include "util/NoticeFrame.h"

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QJsonValue>
#include <QString>
#include <QVariant>

class LumenarAppDelegate;
class UserModel;
class LocationEngine;

// The helpers every screen calls, under one name. Each operation forwards to
// the owner of its kind of work; code that needs one kind only uses its owner:
// JSON values (JsonValues) and the session (CurrentSession) in service; dates
// (DateText), validation (InputValidator), notices (Notices), location
// (DevicePosition) and number texts (NumberText) in util; paths (AppPaths),
// settings (Defaults) and fonts (AppFont) in platform. It sits in service,
// the highest of those layers, so that it can forward to all of them.
class CommUtils
{
public:
    // The running application delegate (shell code only); nullptr outside a run.
    static LumenarAppDelegate *appDeletegate();
    // The session the app installed (CurrentSession); nullptr before.
    static UserModel *userModel();

    // The name inside the documents / caches folder; a null QString for no name.
    static QString documentPath(const QString &name);
    static QString cachePath(const QString &name);
    static QString filePath(const QString &name);
    // Drops the HTTP response cache folder; failures are ignored.
    static void cleanWebCache();
    // A setting read as the services' numbers are (leading number; 0 when unset).
    static int intSetting(const QString &key);

    static bool isEmpty(const QJsonValue &value);
    static bool isEmpty(const QVariant &value);
    static bool isEmpty(const QString &text);
    static bool isEmpty(const char *text) = delete; // say which kind of value is meant
    static bool isDictEmpty(const QJsonValue &value);
    static bool isDictEmpty(const QVariant &value);
    static QString strEmptyReturn(const QJsonValue &value);
    static QString strEmptyReturn(const QVariant &value);
    static QJsonValue parseJson(const QByteArray &body);
    static bool hasEntries(const QJsonValue &value);
    static bool isEmptyString(const QJsonValue &value);
    static bool isJsonNull(const QJsonValue &value);
    static int intValue(const QJsonValue &value);
    static float floatValue(const QJsonValue &value);
    static double doubleValue(const QJsonValue &value);
    static QString stringValue(const QJsonValue &value);

    static QString intervalSinceNow(const QString &dateText);
    static QString intervalSinceNow(const QString &dateText, const QDateTime &now);
    static QString timeChangetoStr(const QDateTime &date);
    static float autoSizeString(const QString &text, const QFont &font);
    static bool validateEmail(const QString &text);
    static bool validateTel(const QString &text);
    static void showMessageWithStr(const QString &text);
    static QFont systemFont(int pixelSize);

    static LocationEngine *locationEngine();
    static double distanceFrom(double lng, double lat);
    static void currentLocation(double &lng, double &lat);
    static QString currentLocationName();
    static QString distanceStrFrom(double lng, double lat);
    static QString fixedText(double value, int decimals);

    static constexpr const char *kDateFormat = DateText::kDateFormat;
    static constexpr int kScreenWidth = PhoneScreen::kWidth;
    static constexpr int kNoticeFontPx = NoticeFrame::kFontPx;
    static constexpr int kNoticeY = NoticeFrame::kY;
    static constexpr int kNoticeHeight = NoticeFrame::kHeight;
    static constexpr int kNoticePadding = NoticeFrame::kPadding;
};
