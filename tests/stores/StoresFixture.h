#pragma once

#include "support/AlertProbe.h"
#include "support/EnvelopeText.h"
#include "support/JsonReply.h"
#include "support/NoticeProbe.h"
#include "support/StubServer.h"
#include "support/TestHome.h"

#include "service/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "app/ModelManager.h"
#include "platform/AlertView.h"
#include "platform/Defaults.h"
#include "platform/UrlOpener.h"
#include "stores/KnownPosition.h"
#include "stores/LocationEngine.h"
#include "stores/StoreLists.h"
#include "util/MessageView.h"

#include <GeographicLib/Geodesic.hpp>

#include <QFile>
#include <QGeoCoordinate>
#include <QWidget>
#include <memory>

// A fresh home whose content API is a stub, a delegate with a session, a
// shared store and a notice view, calls recorded instead of placed, and the
// device put where a test wants it.
class StoresFixture
{
public:
    static constexpr int kWaitMs = 10000;
    static constexpr const char *kApi = "/api.php";

    StoresFixture()
        : home(std::make_unique<TestHome>()),
          window(std::make_unique<QWidget>())
    {
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), QStringLiteral("http://127.0.0.1:%1").arg(stub.port()));
        Defaults::setValue(QStringLiteral("MAP_ORIGIN"), QStringLiteral("http://127.0.0.1:%1").arg(stub.port()));
        Defaults::setValue(QStringLiteral("MAP_TILES"), QString());
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        Defaults::setValue(QStringLiteral("LOCATION_SOURCE"), QStringLiteral("fixed:39.9087,116.3975"));
        Defaults::setValue(QStringLiteral("DEVICE_MODEL"), QStringLiteral("iPhone"));
        delegate.setUserModel(std::make_unique<UserModel>());
        delegate.setModelManager(std::make_unique<ModelManager>());
        window->resize(320, 480);
        notice = new MessageView(QRect(0, 385, 320, 30), window.get());
        delegate.setMessageView(notice);
        notices.watch(notice);
        AlertView::setHostWindow(window.get());
        UrlOpener::setRecordOnly(true);
        UrlOpener::clearOpened();
    }

    ~StoresFixture()
    {
        delegate.setMessageView(nullptr);
        AlertProbe::closeAll();
        AlertView::setHostWindow(nullptr);
        UrlOpener::clearOpened();
    }

    UserModel *user() const { return delegate.userModel(); }
    // The launch state the store made for the stores module.
    StoreLists *lists() const { return StoreLists::sharedInstance(); }
    KnownPosition *position() const { return KnownPosition::sharedInstance(); }
    static LocationEngine *engine() { return LocationEngine::getInstance(); }

    // The device at a position (a fix of the engine; the user keeps a city,
    // so no geocoding starts).
    void placeDevice(double lat, double lng)
    {
        if (user()->cityName().isEmpty())
            user()->setCityName(QStringLiteral("北京"));
        engine()->locationManagerDidUpdateToLocation(QGeoCoordinate(lat, lng));
    }
    // No position: the engine's fix failed.
    void loseDevice() { engine()->locationManagerDidFailWithError(QStringLiteral("test")); }

    // The point `metres` from (lat, lng) towards the north-east.
    static QGeoCoordinate pointAway(double lat, double lng, double metres)
    {
        double lat2 = 0, lng2 = 0;
        GeographicLib::Geodesic::WGS84().Direct(lat, lng, 45.0, metres, lat2, lng2);
        return QGeoCoordinate(lat2, lng2);
    }

    static QByteArray data(const QString &name)
    {
        QFile file(QStringLiteral(LUMENAR_TEST_DATA_DIR "/stores/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void route(const QString &query, const QByteArray &body, int delayMs = 0)
    {
        stub.route(QString::fromLatin1(kApi), query, JsonReply::make(body, delayMs));
    }

    std::unique_ptr<TestHome> home;
    StubServer stub;
    LumenarAppDelegate delegate;
    std::unique_ptr<QWidget> window;
    MessageView *notice = nullptr;
    NoticeProbe notices;
};
