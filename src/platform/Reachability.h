#pragma once

#include <QString>

// "Is the network usable": a short TCP connect to the setting
// REACHABILITY_HOST ("host:port"). Synchronous by design: the callers ask
// and wait, as the network check always has. Every HTTP answer asks, so an
// answer is remembered for a moment: a page and its thumbnails arriving
// together cost one connect (or one time-out), not one each.
class Reachability
{
public:
    static bool isReachable();
    static constexpr int kConnectTimeoutMs = 1500;
    static constexpr int kMemoryMs = 2000;
};
