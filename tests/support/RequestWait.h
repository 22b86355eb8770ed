#pragma once

#include <functional>

class HttpRequest;

// Waits until the request a screen holds in one of its slots has ended. An
// answer that sends the next request (a reload) puts it into the same slot,
// so the wait follows the slot, not the first request. True when the slot is
// empty or its request has finished within timeoutMs.
bool waitForRequestSlot(const std::function<HttpRequest *()> &slot, int timeoutMs);
