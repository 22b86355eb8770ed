/*
 * Scales nominal lengths by one process-wide factor. A non-finite or non-positive scale becomes
 * zero, so holds come out as 0 ms and animations as 1 ms.
 */
#include "platform/Durations.h"

#include <QtGlobal>

#include <cmath>

namespace {
double g_scale = 1.0;
}

double Durations::scale()
{
    return g_scale;
}

void Durations::setScale(double scale)
{
    g_scale = std::isfinite(scale) && scale > 0 ? scale : 0.0;
}

int Durations::hold(int nominalMs)
{
    return qMax(0, qRound(nominalMs * g_scale));
}

int Durations::animation(int nominalMs)
{
    return qMax(1, hold(nominalMs));
}
