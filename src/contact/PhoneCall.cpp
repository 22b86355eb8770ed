#include "contact/PhoneCall.h"

#include "platform/Device.h"
#include "platform/UrlOpener.h"
#include "util/CommUtils.h"

#include <QUrl>

bool PhoneCall::canCall()
{
    if (Device::model() == QLatin1String(kPhoneModel))
        return true;
    CommUtils::showMessageWithStr(QString::fromUtf8(kNoPhoneMessage));
    return false;
}

bool PhoneCall::dial(const QString &number)
{
    return UrlOpener::openURL(UrlOpener::telURL(number));
}
