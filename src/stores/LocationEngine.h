#pragma once

#include "util/LocationService.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class Geocoder;

// The one location engine: takes one fix from the LocationProvider each time
// it is started, writes it to the shared store's lat/lng, finds the user's
// city from the first fix when the user has none, and computes distances
// from the shared position. Main thread only.
class LocationEngine : public QObject, public LocationService
{
    Q_OBJECT
public:
    static constexpr double kDistanceFilterMetres = 100.0;

    // The single engine, made on the first call and listening to the
    // provider from then on.
    static LocationEngine *getInstance();

    // Starts one fix (the provider is asked again).
    void location();
    // Stops listening to the provider.
    void stopLocation();

    bool isAvailable() const { return m_isAvailable; }
    QGeoCoordinate currentLocation() const override { return m_currentLocation; }
    QString address() const override { return m_address; }
    bool isLocating() const { return m_locating; }
    Geocoder *geocoder() const;

    // Metres from (shared lat, shared lng) to the point; 0 when no position
    // is available or either point is no position on the globe.
    double distanceFrom(double lng, double lat) const override;
    LocationEngine *engine() override { return this; }

    // The provider's answers, as the engine handles them.
    void locationManagerDidUpdateToLocation(const QGeoCoordinate &newLocation);
    void locationManagerDidFailWithError(const QString &error);
    void reverseGeocoderDidFindPlacemark(const QVariantMap &addressDictionary);

Q_SIGNALS:
    // Passed on unchanged to whoever listens (no screen does).
    void didUpdateToLocation(const QGeoCoordinate &location);
    void didFailWithError(const QString &error);

private:
    LocationEngine();
    ~LocationEngine() override;
    void listen(bool on);

    bool m_isAvailable = true;
    bool m_locating = false;
    QGeoCoordinate m_currentLocation{0, 0};
    QString m_address;
    QPointer<Geocoder> m_geocoder;
    QMetaObject::Connection m_updateLink;
    QMetaObject::Connection m_failLink;
};
