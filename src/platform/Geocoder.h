#pragma once

#include <QGeoCoordinate>
#include <QObject>
#include <QVariantMap>

// Reverse geocoding to a city: the nearest entry of resources/cities.json
// (within the file's "maxKm") names the city of a position. The answer comes
// later, as a real geocoder's would: finished with an address dictionary
// whose "City" is the city's name (absent when no city is near), or failed.
class Geocoder : public QObject
{
    Q_OBJECT
public:
    explicit Geocoder(const QGeoCoordinate &coordinate, QObject *parent = nullptr);
    ~Geocoder() override;

    QGeoCoordinate coordinate() const { return m_coordinate; }
    void start();
    void cancel();

    // The work itself, at once.
    static QVariantMap addressDictionary(const QGeoCoordinate &coordinate);

Q_SIGNALS:
    void finished(const QVariantMap &addressDictionary);
    void failed(const QString &reason);

private:
    QGeoCoordinate m_coordinate;
    bool m_cancelled = false;
};
