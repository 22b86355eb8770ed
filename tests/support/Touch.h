#pragma once

// The tests and the tour share one finger.
#include "widgets/Touch.h"
