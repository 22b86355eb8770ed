/*
 * Copies the fields of a VIP status answer into the session user and reads the stored status back
 * as a number.
 */
#include "app/VIPStatusFields.h"

#include "service/UserModel.h"
#include "service/JsonValues.h"
#include "util/TextNumber.h"

#include <QJsonObject>

bool VIPStatusFields::copy(const QJsonValue &value, UserModel *user)
{
    // A null user, a value that is not an object, or an object JsonValues finds empty copies
    // nothing.
    if (!user || !value.isObject() || !JsonValues::hasEntries(value))
        return false;
    const QJsonObject v = value.toObject();
    auto text = [&v](const char *key) { return JsonValues::stringValue(v.value(QLatin1String(key))); };
    // Status and type go through JsonValues::intValue and are stored as decimal text; every other
    // field is stored as JsonValues' string reading.
    auto number = [&v](const char *key) { return QString::number(JsonValues::intValue(v.value(QLatin1String(key)))); };
    user->setVIPstatus(number("status"));
    user->setVIPname(text("name"));
    user->setVIPphone(text("phone"));
    user->setVIPbegintime(text("begintime"));
    user->setVIPendtime(text("endtime"));
    user->setVIPreason(text("reason"));
    user->setVIPtype(number("type"));
    user->setVIPCardNO(text("cardnum"));
    user->setVIPCardName(text("cardname"));
    return true;
}

int VIPStatusFields::status(const UserModel &user)
{
    return TextNumber::intOf(user.VIPstatus());
}
