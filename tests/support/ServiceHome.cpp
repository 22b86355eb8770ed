#include "support/TestHome.h"

#include "service/HttpRequest.h"

// Linked into every test program that has the request layer: each test home
// starts with an empty response cache and leaves none behind.
namespace {
const bool kResetsCache = TestHome::addReset(&HttpRequest::resetSharedCache);
}
