#include "util/Notices.h"

namespace {
Notices::Sink &sink()
{
    static Notices::Sink s;
    return s;
}
} // namespace

void Notices::setSink(Sink s)
{
    sink() = std::move(s);
}

bool Notices::hasSink()
{
    return bool(sink());
}

void Notices::show(const QString &text)
{
    // A copy, so that a sink replaced while it runs stays alive.
    const Sink s = sink();
    if (s)
        s(text);
}
