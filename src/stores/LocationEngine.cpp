/*
 * Keeps the app's one location engine. It listens to the LocationProvider and takes one fix per
 * start. Each fix is recorded as current, written to KnownPosition and passed on by signal. While
 * the signed-in user has no city, a fix also starts a Geocoder, whose answer becomes the user's
 * city. Each answer, fix or failure, ends the engine's listening, so location() must be called
 * again for the next fix. distanceFrom measures from KnownPosition, not from m_currentLocation.
 */
#include "stores/LocationEngine.h"

#include "stores/KnownPosition.h"
#include "service/UserModel.h"
#include "platform/Geocoder.h"
#include "platform/LocationProvider.h"
#include "stores/StoreDistance.h"
#include "service/CurrentSession.h"

#include <QMutex>

LocationEngine *LocationEngine::getInstance()
{
    // The mutex and pointer are function statics, so the first caller makes the engine and every
    // later caller gets the same one. It is never deleted.
    static QMutex lock;
    static LocationEngine *engine = nullptr;
    QMutexLocker locker(&lock);
    if (!engine) {
        engine = new LocationEngine;
        // Start-up asks the provider for the first fix; the engine takes it.
        engine->listen(true);
    }
    return engine;
}

LocationEngine::LocationEngine()
{
    setObjectName(QStringLiteral("LocationEngine"));
}

LocationEngine::~LocationEngine() = default;

Geocoder *LocationEngine::geocoder() const
{
    return m_geocoder;
}

void LocationEngine::listen(bool on)
{
    // Old connections are dropped first, so listen(true) twice never connects the handlers twice.
    disconnect(m_updateLink);
    disconnect(m_failLink);
    m_locating = on;
    if (!on)
        return;
    LocationProvider &provider = LocationProvider::instance();
    m_updateLink = connect(&provider, &LocationProvider::positionUpdated, this,
                           &LocationEngine::locationManagerDidUpdateToLocation);
    m_failLink = connect(&provider, &LocationProvider::failed, this, &LocationEngine::locationManagerDidFailWithError);
}

void LocationEngine::location()
{
    listen(true);
    // listen comes before start, so a fix that answers at once is not missed.
    LocationProvider::instance().start();
}

void LocationEngine::stopLocation()
{
    // Only the engine's own listening ends: a map may still be asking.
    listen(false);
}

void LocationEngine::locationManagerDidUpdateToLocation(const QGeoCoordinate &newLocation)
{
    // Availability is set before the signal, so listeners see it already true.
    m_isAvailable = true;
    Q_EMIT didUpdateToLocation(newLocation);
    m_currentLocation = newLocation;
    KnownPosition *position = KnownPosition::sharedInstance();
    position->setLat(newLocation.latitude());
    position->setLng(newLocation.longitude());
    UserModel *user = CurrentSession::userModel();
    // A city that is already set, or no signed-in user, means no geocoding.
    if (user && user->cityName().isEmpty()) {
        // A geocoder still running from an earlier fix is deleted; the QPointer then reads null
        // until the new one is stored.
        delete m_geocoder.data();
        m_geocoder = new Geocoder(newLocation, this);
        connect(m_geocoder, &Geocoder::finished, this, &LocationEngine::reverseGeocoderDidFindPlacemark);
        m_geocoder->start();
    }
    // One fix per start: the engine stops listening after handling it.
    stopLocation();
}

void LocationEngine::locationManagerDidFailWithError(const QString &error)
{
    m_isAvailable = false;
    Q_EMIT didFailWithError(error);
    // The current location drops back to (0, 0). KnownPosition keeps the last fix it was given.
    m_currentLocation = QGeoCoordinate(0, 0);
    stopLocation();
}

void LocationEngine::reverseGeocoderDidFindPlacemark(const QVariantMap &addressDictionary)
{
    QString city = addressDictionary.value(QStringLiteral("City")).toString();
    // A trailing "市" is cut, so "X市" is stored as "X"; a name without it is kept whole.
    if (city.endsWith(QStringLiteral("市")))
        city.chop(1);
    m_address = city;
    UserModel *user = CurrentSession::userModel();
    if (!user)
        return;
    // The city is written only if it is still empty, in case it was set while the geocoder ran.
    // saveData runs in either case.
    if (user->cityName().isEmpty())
        user->setCityName(city);
    user->saveData();
}

double LocationEngine::distanceFrom(double lng, double lat) const
{
    // After a failure every distance is 0 until the next fix succeeds.
    if (!m_isAvailable)
        return 0;
    const KnownPosition *position = KnownPosition::sharedInstance();
    const double fromLat = position->lat();
    const double fromLng = position->lng();
    // A point off the globe (1e20, NaN, latitude 95) has no distance.
    if (!StoreDistance::isPosition(fromLat, fromLng) || !StoreDistance::isPosition(lat, lng))
        return 0;
    return StoreDistance::metresBetween(fromLat, fromLng, lat, lng);
}
