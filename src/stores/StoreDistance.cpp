/*
 * Static helpers for store distances: a range check on coordinates, geodesic distance through
 * GeographicLib, a comparison and sort of stores by their distance field with a tolerance, and the
 * list's distance label.
 */
#include "stores/StoreDistance.h"

#include "stores/CompanyModel.h"
#include "util/NumberText.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>

bool StoreDistance::isPosition(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
        std::fabs(longitude) <= 180;
}

double StoreDistance::metresBetween(double lat1, double lng1, double lat2, double lng2)
{
    double metres = 0;
    // Inverse solves the geodesic between the two points and writes the distance in metres to its
    // fifth argument.
    GeographicLib::Geodesic::WGS84().Inverse(lat1, lng1, lat2, lng2, metres);
    return metres;
}

int StoreDistance::distanceSort(const CompanyModel &a, const CompanyModel &b)
{
    const double d = a.distance() - b.distance();
    // Differences within ±kEpsilon count as equal: 100.0000005 against 100 gives 0.
    if (d > -kEpsilon && d < kEpsilon)
        return 0;
    if (d > kEpsilon)
        return 1;
    // Here d ≤ −kEpsilon, so b is farther and a goes first.
    if (b.distance() - a.distance() > kEpsilon)
        return -1;
    return 0;
}

void StoreDistance::sortNearestFirst(QList<std::shared_ptr<CompanyModel>> &stores)
{
    // Stores with a position move to the front in their given order, and only that front range is
    // sorted.
    const auto placed = std::stable_partition(stores.begin(), stores.end(),
                                              [](const std::shared_ptr<CompanyModel> &s) { return s->hasPosition(); });
    std::stable_sort(stores.begin(), placed,
                     [](const std::shared_ptr<CompanyModel> &a, const std::shared_ptr<CompanyModel> &b) {
                         return distanceSort(*a, *b) < 0;
                     });
}

QString StoreDistance::distanceText(double metres)
{
    // A distance of zero counts as unknown. 1530 gives "1.5/km", while 100 or 50 give "<100m".
    if (metres > -kEpsilon && metres < kEpsilon)
        return QStringLiteral("距离未知");
    if (metres - 100 > kEpsilon)
        return NumberText::fixedText(metres / 1000, 1) + QStringLiteral("/km");
    return QStringLiteral("<100m");
}
