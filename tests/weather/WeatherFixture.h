/*
 * Each test creates one fixture, registers canned forecast and plate-rule replies on its stub
 * server, builds a weather screen, and then calls settled() to wait until both of that screen's
 * requests have ended before it checks the rows.
 */
#pragma once

#include "support/JsonReply.h"
#include "support/RequestWait.h"
#include "support/StubServer.h"
#include "support/TestHome.h"

#include "service/UserModel.h"
#include "app/LumenarAppDelegate.h"
#include "platform/Defaults.h"
#include "weather/WeatherViewController.h"

#include <QFile>
#include <memory>

// A fresh home whose weather feed and content API are one stub server, and a
// delegate with a session whose weather module is called "天气限行".
class WeatherFixture
{
public:
    static constexpr int kWaitMs = 10000;
    static constexpr const char *kPlateQuery = "a=get_plate_rule";

    // Members are built in declaration order, so home exists before the stub and the delegate, and
    // the delegate is destroyed first; both origins point at the stub's port on the loopback
    // address.
    WeatherFixture()
        : home(std::make_unique<TestHome>())
    {
        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(stub.port());
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), origin);
        Defaults::setValue(QStringLiteral("WEATHER_ORIGIN"), origin);
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        delegate.setUserModel(std::make_unique<UserModel>());
        delegate.userModel()->setWeather_Name(QStringLiteral("天气限行"));
    }

    static QByteArray file(const QString &name)
    {
        QFile f(QStringLiteral(LUMENAR_TEST_DATA_DIR "/weather/") + name);
        // A missing or unreadable file yields an empty body instead of failing the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void forecast(const QString &code, const QByteArray &body, int status = 200)
    {
        stub.route(QStringLiteral("/data/%1.html").arg(code), JsonReply::make(body, 0, status));
    }
    void plateRule(const QByteArray &body, int status = 200)
    {
        stub.route(QStringLiteral("/api.php"), QString::fromLatin1(kPlateQuery), JsonReply::make(body, 0, status));
    }

    // Both of the screen's requests have ended.
    static bool settled(WeatherViewController *screen)
    {
        // The second wait runs only if the first one succeeded, and each wait has its own kWaitMs,
        // so this can take up to twenty seconds.
        return waitForRequestSlot([screen] { return screen->weatherRequest(); }, kWaitMs) &&
            waitForRequestSlot([screen] { return screen->limitRequest(); }, kWaitMs);
    }

    std::unique_ptr<TestHome> home;
    StubServer stub;
    LumenarAppDelegate delegate;
};
