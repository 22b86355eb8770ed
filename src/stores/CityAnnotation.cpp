#include "stores/CityAnnotation.h"

CityAnnotation::CityAnnotation(double lng, double lat)
{
    // QGeoCoordinate refuses latitudes beyond the poles; keep what was given.
    m_coordinate.setLatitude(lat);
    m_coordinate.setLongitude(lng);
}

CityAnnotation::~CityAnnotation() = default;
