/*
 * Builds the shared setup for promotion tests: a fresh TestHome, a stub HTTP server, a
 * LumenarAppDelegate and a 320 by 460 window. Members are built in declaration order, so home
 * exists before the stub and delegate, and the constructor body then points CONTENT_ORIGIN at the
 * stub's port. It also attaches a MessageView to the delegate and a NoticeProbe. Static helpers
 * build offer JSON, pages, canned files and PNG replies, which servePicture routes on the stub.
 * The destructor detaches the view and closes alerts before members are destroyed.
 */
#pragma once

#include "support/AlertProbe.h"
#include "support/JsonReply.h"
#include "support/NoticeProbe.h"
#include "support/StubServer.h"
#include "support/TestHome.h"

#include "app/LumenarAppDelegate.h"
#include "platform/Defaults.h"
#include "platform/UrlOpener.h"
#include "util/MessageView.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <memory>

// A fresh home whose content API is a stub, a delegate with a notice view
// (so notices can be read back) and links recorded instead of opened. The
// reader opens without its web view module: only what it was given matters.
class PromotionFixture
{
public:
    // 10000 ms is ten seconds.
    static constexpr int kWaitMs = 10000;
    static inline const QString kApi = QStringLiteral("/api.php");

    PromotionFixture()
        : home(std::make_unique<TestHome>()),
          window(std::make_unique<QWidget>())
    {
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), QStringLiteral("http://127.0.0.1:%1").arg(stub.port()));
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        UrlOpener::setRecordOnly(true);
        UrlOpener::clearOpened();
        window->resize(320, 460);
        // A 30-pixel strip from y 385 to 414 inside the 320 by 460 window, owned by the window as
        // its child.
        notice = new MessageView(QRect(0, 385, 320, 30), window.get());
        delegate.setMessageView(notice);
        notices.watch(notice);
    }

    ~PromotionFixture()
    {
        // Members are destroyed in reverse order, so the window and its child view go before the
        // delegate. Clearing the view first keeps the delegate from holding a deleted pointer.
        delegate.setMessageView(nullptr);
        AlertProbe::closeAll();
        UrlOpener::clearOpened();
    }

    // A canned answer of tests/data/promotions.
    static QByteArray canned(const QString &name)
    {
        // A missing data file yields empty bytes rather than an error.
        QFile file(QStringLiteral(LUMENAR_TEST_DATA_DIR "/promotions/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An offer entry as the service sends it.
    static QJsonObject offer(const QString &id, int type, const QString &imageUrl = QString(),
                             const QString &content = QStringLiteral("到店即享优惠。"))
    {
        // type, views and publish_time are sent as strings, not numbers.
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("type"), QString::number(type)},
                           {QStringLiteral("articleid"), QStringLiteral("art") + id},
                           {QStringLiteral("url"), QStringLiteral("http://offers.example.cn/") + id},
                           {QStringLiteral("title"), QStringLiteral("优惠") + id},
                           {QStringLiteral("content"), content},
                           {QStringLiteral("views"), QStringLiteral("10")},
                           {QStringLiteral("publish_time"), QStringLiteral("1733900000")},
                           {QStringLiteral("image_url"), imageUrl}};
    }

    static QByteArray page(const QJsonArray &offers)
    {
        // Status 1 with an empty msg, and the offers under value, as compact JSON.
        return QJsonDocument(QJsonObject{{QStringLiteral("status"), 1},
                                         {QStringLiteral("msg"), QStringLiteral("")},
                                         {QStringLiteral("value"), offers}})
            .toJson(QJsonDocument::Compact);
    }

    static StubServer::Reply json(const QByteArray &body, int delayMs = 0, int status = 200)
    {
        return JsonReply::make(body, delayMs, status);
    }

    // A PNG picture of that size.
    static StubServer::Reply png(const QSize &size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x1F, 0x4E, 0x8C));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        StubServer::Reply r;
        r.body = bytes;
        // no-store keeps any cache from answering in the stub's place.
        r.header("Content-Type", "image/png").header("Cache-Control", "no-store");
        return r;
    }

    // Serves a picture of that size at /pictures/<name>.png; its address.
    QString servePicture(const QString &name, const QSize &size)
    {
        const QString path = QStringLiteral("/pictures/") + name + QStringLiteral(".png");
        stub.route(path, png(size));
        // A full address on the stub's host and port.
        return stub.url(path).toString();
    }

    bool noticeShows(const QString &text) const { return notices.shown(text); }

    std::unique_ptr<TestHome> home;
    StubServer stub;
    LumenarAppDelegate delegate;
    std::unique_ptr<QWidget> window;
    MessageView *notice = nullptr;
    NoticeProbe notices;
};
