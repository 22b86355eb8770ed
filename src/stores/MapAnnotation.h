#pragma once

#include <QGeoCoordinate>
#include <QString>

// Something placed on a MapView: where, and the texts of its callout.
class MapAnnotation
{
public:
    virtual ~MapAnnotation() = default;
    virtual QGeoCoordinate coordinate() const = 0;
    virtual QString title() const = 0;
    virtual QString subtitle() const { return QString(); }
};
