/*
 * Checks the device model first, then hands a tel: address to the system; either failure shows the
 * no-phone notice.
 */
#include "util/PhoneCall.h"

#include "platform/Device.h"
#include "platform/UrlOpener.h"
#include "util/Notices.h"

bool PhoneCall::canCall()
{
    if (Device::model() == QLatin1String(kPhoneModel))
        return true;
    Notices::show(QString::fromUtf8(kNoPhoneMessage));
    return false;
}

bool PhoneCall::dial(const QString &number)
{
    return UrlOpener::openURL(UrlOpener::telURL(number), QString::fromUtf8(kNoPhoneMessage));
}

bool PhoneCall::call(const QString &number)
{
    // On a non-phone, dial is never reached.
    return canCall() && dial(number);
}
