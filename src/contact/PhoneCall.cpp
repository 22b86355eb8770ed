/*
 * Allows calls only when the device model equals kPhoneModel exactly, and dials through the system
 * URL opener.
 */
#include "contact/PhoneCall.h"

#include "platform/Device.h"
#include "platform/UrlOpener.h"
#include "util/Notices.h"

#include <QUrl>

bool PhoneCall::canCall()
{
    if (Device::model() == QLatin1String(kPhoneModel))
        return true;
    Notices::show(QString::fromUtf8(kNoPhoneMessage));
    return false;
}

bool PhoneCall::dial(const QString &number)
{
    return UrlOpener::openURL(UrlOpener::telURL(number));
}
