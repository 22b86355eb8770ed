/*
 * Gives every screen one name for the shared helpers and forwards each call to the module that
 * does that kind of work. Apart from appDeletegate, which copes with a missing application
 * context, no helper adds logic of its own. Results, nulls and empty cases are whatever the owning
 * module returns.
 */
#include "service/CommUtils.h"

#include "platform/AppFont.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "service/CurrentSession.h"
#include "service/HttpRequest.h"
#include "service/JsonValues.h"
#include "util/AppContext.h"
#include "util/DevicePosition.h"
#include "util/InputValidator.h"
#include "util/Notices.h"
#include "util/NumberText.h"

LumenarAppDelegate *CommUtils::appDeletegate()
{
    AppContext *app = AppContext::current();
    // Without a current AppContext the result is nullptr, so callers must check it before use.
    return app ? app->appDelegate() : nullptr;
}

UserModel *CommUtils::userModel()
{
    // The session comes from CurrentSession rather than from the application, so layers below the
    // app can reach it; the result is null until the app installs a session.
    return CurrentSession::userModel();
}

QString CommUtils::documentPath(const QString &name)
{
    return AppPaths::documentPath(name);
}

QString CommUtils::cachePath(const QString &name)
{
    return AppPaths::cachePath(name);
}

QString CommUtils::filePath(const QString &name)
{
    return AppPaths::filePath(name);
}

void CommUtils::cleanWebCache()
{
    // The stored responses folder is deleted; if the shared cache already exists, it is pointed at
    // the folder again and cleared, so its size count starts from empty.
    HttpRequest::removeStoredResponses();
}

int CommUtils::intSetting(const QString &key)
{
    return Defaults::integer(key);
}

// These overloads choose by the kind of value; a string literal converts to all three kinds, which
// is why the header deletes the const char * form.
bool CommUtils::isEmpty(const QJsonValue &value)
{
    return JsonValues::isEmpty(value);
}

bool CommUtils::isEmpty(const QVariant &value)
{
    return JsonValues::isEmpty(value);
}

bool CommUtils::isEmpty(const QString &text)
{
    return JsonValues::isEmpty(text);
}

bool CommUtils::isDictEmpty(const QJsonValue &value)
{
    return JsonValues::isDictEmpty(value);
}

bool CommUtils::isDictEmpty(const QVariant &value)
{
    return JsonValues::isDictEmpty(value);
}

QString CommUtils::strEmptyReturn(const QJsonValue &value)
{
    return JsonValues::strEmptyReturn(value);
}

QString CommUtils::strEmptyReturn(const QVariant &value)
{
    return JsonValues::strEmptyReturn(value);
}

QJsonValue CommUtils::parseJson(const QByteArray &body)
{
    return JsonValues::parseJson(body);
}

bool CommUtils::hasEntries(const QJsonValue &value)
{
    return JsonValues::hasEntries(value);
}

bool CommUtils::isEmptyString(const QJsonValue &value)
{
    // PromotionRecord::fill uses this to refuse an entry that is the empty string.
    return JsonValues::isEmptyString(value);
}

bool CommUtils::isJsonNull(const QJsonValue &value)
{
    return JsonValues::isJsonNull(value);
}

int CommUtils::intValue(const QJsonValue &value)
{
    return JsonValues::intValue(value);
}

float CommUtils::floatValue(const QJsonValue &value)
{
    return JsonValues::floatValue(value);
}

double CommUtils::doubleValue(const QJsonValue &value)
{
    return JsonValues::doubleValue(value);
}

// Used for every text field of an offer record.
QString CommUtils::stringValue(const QJsonValue &value)
{
    return JsonValues::stringValue(value);
}

QString CommUtils::intervalSinceNow(const QString &dateText)
{
    return DateText::intervalSinceNow(dateText);
}

QString CommUtils::intervalSinceNow(const QString &dateText, const QDateTime &now)
{
    // This form takes the reference time from the caller instead of reading the clock.
    return DateText::intervalSinceNow(dateText, now);
}

QString CommUtils::timeChangetoStr(const QDateTime &date)
{
    return DateText::timeChangetoStr(date);
}

float CommUtils::autoSizeString(const QString &text, const QFont &font)
{
    return AppFont::autoSizeString(text, font);
}

bool CommUtils::validateEmail(const QString &text)
{
    return InputValidator::validateEmail(text);
}

bool CommUtils::validateTel(const QString &text)
{
    return InputValidator::validateTel(text);
}

void CommUtils::showMessageWithStr(const QString &text)
{
    Notices::show(text);
}

QFont CommUtils::systemFont(int pixelSize)
{
    // PromotionRecord::contentHeight measures offer content with the 13 pixel size.
    return AppFont::systemFont(pixelSize);
}

LocationEngine *CommUtils::locationEngine()
{
    return DevicePosition::locationEngine();
}

double CommUtils::distanceFrom(double lng, double lat)
{
    return DevicePosition::distanceFrom(lng, lat);
}

void CommUtils::currentLocation(double &lng, double &lat)
{
    // Both coordinates are written through the references.
    DevicePosition::currentLocation(lng, lat);
}

QString CommUtils::currentLocationName()
{
    return DevicePosition::currentLocationName();
}

QString CommUtils::distanceStrFrom(double lng, double lat)
{
    return DevicePosition::distanceStrFrom(lng, lat);
}

QString CommUtils::fixedText(double value, int decimals)
{
    return NumberText::fixedText(value, decimals);
}
