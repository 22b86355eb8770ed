#include "util/AppContext.h"

#include "platform/UrlOpener.h"
#include "util/Notices.h"

namespace {
AppContext *s_current = nullptr;
}

AppContext *AppContext::current()
{
    return s_current;
}

AppContext::AppContext()
{
    s_current = this;
    // Addresses the system will not open are told in the notice view.
    UrlOpener::setNoticeHandler([](const QString &text) { Notices::show(text); });
}

AppContext::~AppContext()
{
    if (s_current == this) {
        s_current = nullptr;
        UrlOpener::setNoticeHandler({});
    }
}
