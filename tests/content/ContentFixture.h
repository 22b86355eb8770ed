/*
 * Builds the shared setting for the content tests: a fresh TestHome, a stub HTTP server whose port
 * becomes the CONTENT_ORIGIN default, and an app delegate whose message view sits in a 320x460
 * window and is watched by a NoticeProbe. Static helpers build canned article pages and stub
 * replies, and the probes report which notices and alerts appeared. A fixture is built before a
 * screen is opened and destroyed after it. The destructor detaches the message view and closes any
 * open alerts, so nothing carries over to the next test.
 */
#pragma once

#include "support/AlertProbe.h"
#include "support/EnvelopeText.h"
#include "support/JsonReply.h"
#include "support/NoticeProbe.h"
#include "support/StubServer.h"
#include "support/TestHome.h"

#include "app/LumenarAppDelegate.h"
#include "platform/Defaults.h"
#include "platform/WebView.h"
#include "util/MessageView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

// A fresh home whose content API is a stub, a delegate with a notice view
// (so notices can be read back) and the web view module of this build.
class ContentFixture
{
public:
    // Timeout in milliseconds that the tests pass to the QTRY_*_WITH_TIMEOUT macros while they
    // wait for stub replies and screen changes.
    static constexpr int kWaitMs = 10000;

    ContentFixture()
        : home(std::make_unique<TestHome>()),
          window(std::make_unique<QWidget>())
    {
#ifdef LUMENAR_WEBENGINE_MODULE
        WebView::setModulePath(QStringLiteral(LUMENAR_WEBENGINE_MODULE));
#endif
        // Members are built in declaration order, so the stub already exists here and its port is
        // known; every content request then goes to this stub.
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), QStringLiteral("http://127.0.0.1:%1").arg(stub.port()));
        // The list tests look for vanta_id=1024 in request targets and in the reader group, so
        // they rely on this value.
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        window->resize(320, 460);
        // A 30-point strip at y 385 inside the 320x460 window; the window is its parent and
        // deletes it.
        notice = new MessageView(QRect(0, 385, 320, 30), window.get());
        delegate.setMessageView(notice);
        notices.watch(notice);
    }

    ~ContentFixture()
    {
        // Members are destroyed in reverse order, so window, and with it the notice view, goes
        // before delegate; detaching here keeps the delegate from holding a dangling view.
        delegate.setMessageView(nullptr);
        AlertProbe::closeAll();
    }

    // One page of list entries with ids first, first + 1, ...
    static QByteArray page(int first, int count, const QString &vantaId = QStringLiteral("1024"))
    {
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            const QString id = QString::number(first + i);
            // Entry first + i gets views 100 + i: page(1, 10) gives ids 1..10 with views 100..109.
            // The timestamp and the empty image_url are the same in every entry.
            list.append(QJsonObject{{QStringLiteral("id"), id},
                                    {QStringLiteral("vanta_id"), vantaId},
                                    {QStringLiteral("title"), QStringLiteral("文章") + id},
                                    {QStringLiteral("summary"), QStringLiteral("第%1篇的摘要").arg(id)},
                                    {QStringLiteral("views"), QString::number(100 + i)},
                                    {QStringLiteral("last_update_date"), QStringLiteral("1733900000")},
                                    {QStringLiteral("image_url"), QStringLiteral("")}});
        }
        // page(0, 0) gives an empty articlelist, which the tests use to end paging or to show the
        // placeholder.
        return EnvelopeText::make(1, QString(), QJsonObject{{QStringLiteral("articlelist"), list}});
    }

    static StubServer::Reply json(const QByteArray &body, int delayMs = 0, int status = 200)
    {
        // With the defaults the reply has no delay and status 200.
        return JsonReply::make(body, delayMs, status);
    }

    bool noticeShows(const QString &text) const
    {
        return notices.shown(text);
    }
    static bool alertShows(const QString &message)
    {
        return AlertProbe::shows(message);
    }

    std::unique_ptr<TestHome> home;
    StubServer stub;
    LumenarAppDelegate delegate;
    std::unique_ptr<QWidget> window;
    MessageView *notice = nullptr;
    NoticeProbe notices;
};
