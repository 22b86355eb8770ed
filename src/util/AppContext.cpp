#include "util/AppContext.h"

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
}

AppContext::~AppContext()
{
    if (s_current == this)
        s_current = nullptr;
}
