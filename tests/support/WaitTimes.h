#pragma once

// How long a test waits for what it expects (a reply, a screen, a state).
// QTRY_* and qWaitFor return as soon as it comes, so a generous bound costs
// nothing while the test passes and spares a loaded machine false failures.
inline constexpr int kWaitMs = 20000;
