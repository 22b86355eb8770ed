#pragma once

#include <QString>

// "Is the network usable": a short TCP connect to the setting
// REACHABILITY_HOST ("host:port"). Synchronous by design: the callers ask
// and wait, as the network check always has.
class Reachability
{
public:
    static bool isReachable();
    static constexpr int kConnectTimeoutMs = 1500;
};
