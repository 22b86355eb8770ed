#pragma once

#include <QList>
#include <QString>
#include <memory>

class CompanyModel;

// Distances between positions on the WGS-84 ellipsoid, the nearest-first
// order of stores and the distance texts of the store list.
class StoreDistance
{
public:
    static constexpr double kEpsilon = 0.000001;

    // Whether the point is a position on the globe: latitude within
    // [-90, 90], longitude within [-180, 180], both finite. Anything else
    // (1e20, 95, NaN, inf) is no position: no pin, no distance.
    static bool isPosition(double latitude, double longitude);

    // Geodesic metres between two positions (degrees).
    static double metresBetween(double lat1, double lng1, double lat2, double lng2);

    // Compares two stores by distance: -1 a first, 1 b first, 0 equal (a
    // difference within kEpsilon is no difference).
    static int distanceSort(const CompanyModel &a, const CompanyModel &b);
    // Sorts in place, nearest first; equal stores keep their order. Stores
    // without a position are never the nearest: they follow the others, in
    // the order given.
    static void sortNearestFirst(QList<std::shared_ptr<CompanyModel>> &stores);

    // "距离未知", "<100m" or "%.1f/km". Between 0 and 1 m, and up to 100 m
    // inclusive, the store is near: "<100m".
    static QString distanceText(double metres);
};
