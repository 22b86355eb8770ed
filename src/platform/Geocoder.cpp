/*
 * Reverse-geocodes a coordinate to the nearest city of a bundled JSON table, which is loaded on
 * first use. start() defers the lookup to the next turn of the event loop and then emits finished
 * or failed. cancel() only sets a flag that the deferred lookup checks, so a cancel after the
 * answer has been emitted changes nothing.
 */
#include "platform/Geocoder.h"

#include "platform/AppPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

struct City
{
    QString name;
    QGeoCoordinate where;
};

struct CityTable
{
    QList<City> cities;
    double maxMetres = 0;
};

const CityTable &cityTable()
{
    // Built once as a function-local static. A missing or unreadable file leaves the table empty,
    // and every lookup then answers an empty dictionary.
    static const CityTable table = [] {
        CityTable t;
        QFile file(AppPaths::resourcePath(QStringLiteral("cities.json")));
        if (!file.open(QIODevice::ReadOnly))
            return t;
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        // maxKm is clamped to 0..20000 and turned into metres. A missing key reads as 0, which
        // keeps only a city at exactly zero distance.
        t.maxMetres = qBound(0.0, root.value(QLatin1String("maxKm")).toDouble(), 20000.0) * 1000;
        for (const QJsonValue &v : root.value(QLatin1String("cities")).toArray()) {
            const QJsonObject o = v.toObject();
            const QGeoCoordinate c(o.value(QLatin1String("lat")).toDouble(), o.value(QLatin1String("lng")).toDouble());
            const QString name = o.value(QLatin1String("name")).toString();
            if (c.isValid() && !name.isEmpty())
                t.cities.append({name, c});
        }
        return t;
    }();
    return table;
}

} // namespace

Geocoder::Geocoder(const QGeoCoordinate &coordinate, QObject *parent)
    : QObject(parent),
      m_coordinate(coordinate)
{
}

Geocoder::~Geocoder() = default;

QVariantMap Geocoder::addressDictionary(const QGeoCoordinate &coordinate)
{
    QVariantMap address;
    if (!coordinate.isValid())
        return address;
    const CityTable &table = cityTable();
    const City *nearest = nullptr;
    double best = 0;
    for (const City &city : table.cities) {
        const double d = city.where.distanceTo(coordinate);
        // On equal distances the earlier city of the file is kept.
        if (!nearest || d < best) {
            nearest = &city;
            best = d;
        }
    }
    if (nearest && best <= table.maxMetres)
        address.insert(QStringLiteral("City"), nearest->name);
    return address;
}

void Geocoder::start()
{
    m_cancelled = false;
    QTimer::singleShot(0, this, [this] {
        if (m_cancelled)
            return;
        if (!m_coordinate.isValid()) {
            Q_EMIT failed(QStringLiteral("invalid coordinate"));
            return;
        }
        Q_EMIT finished(addressDictionary(m_coordinate));
    });
}

void Geocoder::cancel()
{
    m_cancelled = true;
}
