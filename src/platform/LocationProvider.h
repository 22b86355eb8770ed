#pragma once

#include <QGeoCoordinate>
#include <QObject>
#include <QPointer>

class QGeoPositionInfoSource;

// One best-accuracy position fix from the source named by the setting
// LOCATION_SOURCE: "fixed:LAT,LNG", "nmea:FILE" (a recorded NMEA log) or
// "system" (the platform's positioning); "off" stands for location services
// switched off or refused to the app.
class LocationProvider : public QObject
{
    Q_OBJECT
public:
    static LocationProvider &instance();

    // Asks for one fix; the answer comes as positionUpdated or failed.
    void start();
    void stop();
    bool isRunning() const { return m_running; }
    QGeoCoordinate lastCoordinate() const { return m_last; }

    // False when location services are off or refused to the app.
    static bool servicesEnabled();

    // Parses "fixed:LAT,LNG"; invalid coordinate when the text is not one.
    static QGeoCoordinate parseFixed(const QString &source);

Q_SIGNALS:
    void positionUpdated(const QGeoCoordinate &coordinate);
    void failed(const QString &reason);

private:
    explicit LocationProvider(QObject *parent = nullptr);
    void deliver(const QGeoCoordinate &coordinate);

    QPointer<QGeoPositionInfoSource> m_source;
    QGeoCoordinate m_last;
    bool m_running = false;
};
