/*
 * Runs the network check, showing the failure notice only when online status matches the requested
 * form.
 */
#include "util/RequestFailure.h"

#include "util/CheckNetwork.h"
#include "util/Notices.h"

bool RequestFailure::report(Notice notice)
{
    const bool online = CheckNetwork::isExistenceNetwork();
    if (online == (notice == Notice::WhenOnline))
        Notices::show(message());
    return online;
}
