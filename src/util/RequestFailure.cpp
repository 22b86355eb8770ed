#include "util/RequestFailure.h"

#include "util/CheckNetwork.h"
#include "util/CommUtils.h"

bool RequestFailure::report(Notice notice)
{
    const bool online = CheckNetwork::isExistenceNetwork();
    if (online == (notice == Notice::WhenOnline))
        CommUtils::showMessageWithStr(message());
    return online;
}
