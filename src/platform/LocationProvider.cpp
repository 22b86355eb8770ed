/*
 * Produces a single position fix from the source that the LOCATION_SOURCE setting names, read
 * afresh at each start(). Every outcome arrives as a signal: a fixed position or a failure is
 * posted to the next event-loop turn, while NMEA replays and the system source answer through a
 * QGeoPositionInfoSource. m_running marks an outstanding request; deliver() records the fix and
 * clears it.
 */
#include "platform/LocationProvider.h"

#include "platform/Defaults.h"

#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QTimer>

LocationProvider &LocationProvider::instance()
{
    // Created on first use and never deleted.
    static LocationProvider *provider = new LocationProvider;
    return *provider;
}

LocationProvider::LocationProvider(QObject *parent)
    : QObject(parent)
{
}

QGeoCoordinate LocationProvider::parseFixed(const QString &source)
{
    if (!source.startsWith(QLatin1String("fixed:")))
        return {};
    // mid(6) drops "fixed:". For example, "fixed:31.2, 121.5" splits into two parts that trim to
    // 31.2 and 121.5.
    const QStringList parts = source.mid(6).split(QLatin1Char(','));
    if (parts.size() != 2)
        return {};
    bool okLat = false, okLng = false;
    const double lat = parts.at(0).trimmed().toDouble(&okLat);
    const double lng = parts.at(1).trimmed().toDouble(&okLng);
    QGeoCoordinate c(lat, lng);
    // A number that fails to parse, a latitude outside ±90 or a longitude outside ±180 gives an
    // invalid coordinate.
    return okLat && okLng && c.isValid() ? c : QGeoCoordinate();
}

bool LocationProvider::servicesEnabled()
{
    return Defaults::string(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("system")).trimmed() !=
        QLatin1String("off");
}

void LocationProvider::start()
{
    // Tears down any earlier source first, so only one request is live at a time.
    stop();
    m_running = true;
    const QString source = Defaults::string(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("system"));
    if (!servicesEnabled()) {
        // The deferred answers test m_running, so a stop() before the next turn keeps them from
        // being emitted.
        QTimer::singleShot(0, this, [this] {
            if (!m_running)
                return;
            m_running = false;
            Q_EMIT failed(QStringLiteral("location services off"));
        });
        return;
    }
    if (source.startsWith(QLatin1String("fixed:"))) {
        const QGeoCoordinate c = parseFixed(source);
        // Answer on the next turn of the event loop, as a real fix would.
        QTimer::singleShot(0, this, [this, c] {
            if (!m_running)
                return;
            if (c.isValid())
                deliver(c);
            else {
                m_running = false;
                Q_EMIT failed(QStringLiteral("invalid fixed position"));
            }
        });
        return;
    }
    if (source.startsWith(QLatin1String("nmea:"))) {
        // Once the NMEA source exists, the file is parented to it and goes away when the source is
        // deleted.
        auto *file = new QFile(source.mid(5));
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            m_running = false;
            QTimer::singleShot(0, this, [this] { Q_EMIT failed(QStringLiteral("NMEA file not readable")); });
            return;
        }
        auto *nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, this);
        file->setParent(nmea);
        nmea->setDevice(file);
        m_source = nmea;
    } else {
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
    }
    if (!m_source) {
        m_running = false;
        QTimer::singleShot(0, this, [this] { Q_EMIT failed(QStringLiteral("no position source")); });
        return;
    }
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo &info) { deliver(info.coordinate()); });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error) {
        m_running = false;
        Q_EMIT failed(QStringLiteral("position source error"));
    });
    // Asks for a single update. Either its position or its error ends the request.
    m_source->requestUpdate();
}

void LocationProvider::stop()
{
    m_running = false;
    if (m_source) {
        m_source->stopUpdates();
        m_source->deleteLater();
    }
    m_source = nullptr;
}

void LocationProvider::deliver(const QGeoCoordinate &coordinate)
{
    m_last = coordinate;
    m_running = false;
    Q_EMIT positionUpdated(coordinate);
}
