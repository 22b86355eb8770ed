/*
 * Builds the shared surroundings of the appointment tests: a fresh TestHome, a ModelManager, a
 * stub HTTP server that the client's content origin points at, a delegate holding a user model and
 * a MessageView watched by a NoticeProbe, and a 320×480 host window for alerts and overlays. Tests
 * register canned replies on the stub's api path by query fragment through route and its helpers,
 * drive the screens, then read back what the client asked for with requestsFor, lastTargetFor and
 * the query parsers. The constructor writes the origin and enterprise id into Defaults, so the
 * fixture must exist before any screen sends a request. The destructor closes open sheets and
 * alerts and detaches the notice view and the host windows.
 */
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
#include "stores/StoreLists.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Defaults.h"
#include "platform/UrlOpener.h"
#include "util/MessageView.h"

#include <QFile>
#include <QUrl>
#include <QWidget>
#include <memory>

// A fresh home whose content API is a stub, a delegate with a session and a
// notice view, a shared store, and the canned answers of the booking
// operations.
class AppointmentsFixture
{
public:
    // Ten seconds, the bound for waits on the stub's replies.
    static constexpr int kWaitMs = 10000;
    // Every canned reply is registered under this path; route tells replies apart by the query
    // fragment.
    static constexpr const char *kApi = "/api.php";

    AppointmentsFixture()
        : home(std::make_unique<TestHome>()),
          store(std::make_unique<ModelManager>()),
          window(std::make_unique<QWidget>())
    {
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), QStringLiteral("http://127.0.0.1:%1").arg(stub.port()));
        // The same enterprise id that the demo platform tests set.
        Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
        delegate.setUserModel(std::make_unique<UserModel>());
        window->resize(320, 480);
        // The notice strip lies near the bottom of the 480-high window (y 385 to 415); as a child
        // of window it is deleted with the window.
        notice = new MessageView(QRect(0, 385, 320, 30), window.get());
        delegate.setMessageView(notice);
        notices.watch(notice);
        AlertView::setHostWindow(window.get());
        ButtonOverlay::setHostWindow(window.get());
        // Record-only mode with a cleared list, so each fixture starts with no opened URLs to
        // assert on.
        UrlOpener::setRecordOnly(true);
        UrlOpener::clearOpened();
    }

    ~AppointmentsFixture()
    {
        for (ActionSheet *sheet : ActionSheet::visibleSheets())
            sheet->close();
        // Members are destroyed in reverse order, so window and the notice it owns go before
        // delegate; unsetting the delegate's view first leaves it no pointer to a deleted view.
        delegate.setMessageView(nullptr);
        AlertProbe::closeAll();
        AlertView::setHostWindow(nullptr);
        ButtonOverlay::setHostWindow(nullptr);
    }

    static QByteArray data(const QString &name)
    {
        QFile file(QStringLiteral(LUMENAR_TEST_DATA_DIR "/appointments/") + name);
        // A missing or unreadable file gives an empty array rather than an error.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void route(const QString &query, const QByteArray &body, int delayMs = 0, int status = 200)
    {
        // delayMs holds the reply back, and status sets the HTTP status, 200 by default.
        stub.route(QString::fromLatin1(kApi), query, JsonReply::make(body, delayMs, status));
    }
    void routeItems() { route(QStringLiteral("a=get_reserve_type"), data(QStringLiteral("items.json"))); }
    void routeCities() { route(QStringLiteral("a=get_shop_city_list"), data(QStringLiteral("cities.json"))); }
    void routeSave(const QString &msg = QStringLiteral("预约成功"), int status = 1)
    {
        route(QStringLiteral("a=save"), EnvelopeText::make(status, msg));
    }

    int requestsFor(const QString &part) const
    {
        // Counts recorded requests whose target contains part as a plain substring, e.g. two
        // item-list fetches make requestsFor("get_reserve_type") return 2.
        int n = 0;
        for (const StubServer::Request &r : stub.requests())
            n += QString::fromUtf8(r.target).contains(part) ? 1 : 0;
        return n;
    }
    QByteArray lastTargetFor(const QString &part) const
    {
        // Scans from newest to oldest, so the first match is the latest request; an empty array
        // when none matches.
        for (qsizetype i = stub.requests().size() - 1; i >= 0; --i)
            if (QString::fromUtf8(stub.requests().at(i).target).contains(part))
                return stub.requests().at(i).target;
        return {};
    }
    // The query of a request as key / decoded value pairs, in order.
    static QList<QPair<QString, QString>> queryPieces(const QByteArray &target)
    {
        QList<QPair<QString, QString>> pieces;
        // Everything before the first '?' is the path; without a '?' there is no query and the
        // list stays empty.
        const qsizetype mark = target.indexOf('?');
        if (mark < 0)
            return pieces;
        // Each '&' piece splits at its first '='; with no '=', left(-1) keeps the whole piece as
        // key and the value is empty, e.g. "a=save&x&n=a%20b" gives (a, save), (x, ""), (n, "a
        // b"); only values are percent-decoded.
        for (const QByteArray &piece : target.mid(mark + 1).split('&')) {
            const qsizetype eq = piece.indexOf('=');
            pieces.append({QString::fromUtf8(piece.left(eq)),
                           QUrl::fromPercentEncoding(eq < 0 ? QByteArray() : piece.mid(eq + 1))});
        }
        return pieces;
    }
    static QStringList keys(const QByteArray &target)
    {
        // Keys in the order sent, repeats kept, so tests can check both order and duplicates.
        QStringList out;
        for (const auto &piece : queryPieces(target))
            out << piece.first;
        return out;
    }
    static QString value(const QByteArray &target, const QString &key)
    {
        // The first piece with the key wins; an absent key gives a null string.
        for (const auto &piece : queryPieces(target))
            if (piece.first == key)
                return piece.second;
        return QString();
    }

    std::unique_ptr<TestHome> home;
    std::unique_ptr<ModelManager> store;
    // The stores' launch state the store made.
    StoreLists *lists() const { return StoreLists::sharedInstance(); }
    StubServer stub;
    LumenarAppDelegate delegate;
    std::unique_ptr<QWidget> window;
    // Owned by window; kept only to hand to the delegate and the probe.
    MessageView *notice = nullptr;
    NoticeProbe notices;
};
