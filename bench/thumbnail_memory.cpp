// Memory an article list holds after 50 pages of thumbnails: 500 entries,
// each fetching a 400 x 300 PNG of noise (about 360 kB) from a loopback stub
// and showing it at most 100 x 60. Prints the bytes the entries still hold in
// their downloads, the bytes of their scaled thumbnails, and the growth of
// the process's resident set against the pictures actually shown: each
// picture at the size it is drawn in its cell (32-bit pixels), worked out
// from the picture's size alone. The target is a growth of the anonymous
// memory (the resident set less code and files) under twice that, counted
// after one thumbnail has warmed up the network and decoding paths.
//
// --keep-downloads measures the former conduct for comparison: every entry's
// picture is fetched by a request that stays with the entry once it ended,
// body and all, as the entries used to keep theirs.
#include "BenchFigures.h"

#include "support/StubServer.h"
#include "support/TestHome.h"

#include "content/Company_Aryicle_Model.h"
#include "service/HttpRequest.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>
#include <cmath>
#include <malloc.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kPages = 50;
// The resident set may grow by this many times the pictures shown.
constexpr double kTargetRatio = 2.0;
constexpr int kPageSize = 10;

QByteArray noisePng()
{
    QImage image(400, 300, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestHome::initProcess();
    TestHome home;
    StubServer stub;
    const QByteArray png = noisePng();
    StubServer::Reply reply;
    reply.body = png;
    reply.header("Content-Type", "image/png").header("Cache-Control", "no-store");
    stub.route(QStringLiteral("/thumb.png"), reply);

    const bool keepDownloads = app.arguments().contains(QStringLiteral("--keep-downloads"));
    // One thumbnail first, so that what any first download and decoding
    // brings in once (code paged in, the network thread, the decoding
    // threads) is not counted against the list.
    {
        const QJsonObject d{{QStringLiteral("id"), QStringLiteral("warm-up")},
                            {QStringLiteral("image_url"), stub.url(QStringLiteral("/thumb.png?n=warm-up")).toString()}};
        const std::unique_ptr<Company_Aryicle_Model> entry = Company_Aryicle_Model::initWithDictionary(d);
        waitFor([&] { return !entry->image().isNull(); }, 20000);
    }
    waitFor([] { return false; }, 100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 rssStart = BenchFigures::statusKiB("VmRSS");
    const qint64 anonStart = BenchFigures::statusKiB("RssAnon");
    std::vector<std::unique_ptr<Company_Aryicle_Model>> entries;
    std::vector<std::unique_ptr<HttpRequest>> kept;
    for (int page = 0; page < kPages; ++page) {
        for (int i = 0; i < kPageSize; ++i) {
            const int n = page * kPageSize + i;
            const QUrl url = stub.url(QStringLiteral("/thumb.png?n=%1").arg(n));
            const QJsonObject d{{QStringLiteral("id"), QString::number(n)},
                                {QStringLiteral("title"), QStringLiteral("文章%1").arg(n)},
                                {QStringLiteral("summary"), QStringLiteral("摘要")},
                                {QStringLiteral("image_url"), keepDownloads ? QString() : url.toString()}};
            entries.push_back(Company_Aryicle_Model::initWithDictionary(d));
            if (keepDownloads) {
                auto request = std::make_unique<HttpRequest>(url);
                Company_Aryicle_Model *entry = entries.back().get();
                QObject::connect(request.get(), &HttpRequest::finished, entry, [entry](HttpRequest *done) {
                    entry->compareSizeWithImage(QImage::fromData(done->responseData()));
                });
                request->startAsynchronous();
                kept.push_back(std::move(request));
            }
        }
        // A page's thumbnails arrive before the next page is pulled in.
        waitFor(
            [&] {
                for (size_t k = entries.size() - kPageSize; k < entries.size(); ++k)
                    if (entries[k]->image().isNull())
                        return false;
                return true;
            },
            20000);
    }
    // Let released requests go.
    waitFor([] { return false; }, 200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    qint64 downloadBytes = 0;
    qint64 thumbnailBytes = 0;
    int shown = 0;
    for (const auto &request : kept)
        downloadBytes += request->responseData().size();
    for (const auto &entry : entries) {
        if (HttpRequest *request = entry->request())
            downloadBytes += request->responseData().size();
        thumbnailBytes += entry->image().sizeInBytes();
        shown += entry->image().isNull() ? 0 : 1;
    }
    const qint64 rssEnd = BenchFigures::statusKiB("VmRSS");
    const qint64 anonEnd = BenchFigures::statusKiB("RssAnon");
    std::printf("%s\n", keepDownloads ? "entries keep their downloads (former conduct)" : "entries as they are");
    std::printf("picture %lld bytes; entries %zu, thumbnails shown %d\n", qlonglong(png.size()), entries.size(), shown);
    std::printf("held in downloads %lld bytes (%.1f MB)\n", qlonglong(downloadBytes), downloadBytes / 1e6);
    std::printf("held in thumbnails %lld bytes (%.1f MB)\n", qlonglong(thumbnailBytes), thumbnailBytes / 1e6);
    std::printf("resident set grew by %lld KiB (%.1f MB), now %lld KiB\n", qlonglong(rssEnd - rssStart),
                (rssEnd - rssStart) * 1024 / 1e6, qlonglong(rssEnd));
    std::printf("of which anonymous memory (not code or files) grew by %lld KiB (%.1f MB)\n",
                qlonglong(anonEnd - anonStart), (anonEnd - anonStart) * 1024 / 1e6);
    // Where the resident set went: what the allocator hands out, what it
    // keeps free in its heaps, and what it maps apart.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("allocator: %.1f MB in use, %.1f MB free in its heaps, %.1f MB mapped apart\n", heap.uordblks / 1e6,
                heap.fordblks / 1e6, heap.hblkhd / 1e6);

    // The reference: every shown picture at its cell size, device pixels.
    const qreal dpr = app.devicePixelRatio();
    const QSizeF cell(Company_Aryicle_Model::kThumbnailWidth, Company_Aryicle_Model::kThumbnailHeight);
    const qint64 pictureBytes = qint64(std::ceil(cell.width() * dpr)) * qint64(std::ceil(cell.height() * dpr)) * 4;
    const qint64 shownBytes = pictureBytes * shown;
    std::printf("pictures shown at cell size: %d x %.0f x %.0f points, %lld bytes (%.1f MB)\n", shown, cell.width(),
                cell.height(), qlonglong(shownBytes), shownBytes / 1e6);
    // Judged on the anonymous memory: the code of the libraries paged in
    // meanwhile is shared and backed by its files, not held by the list.
    const qint64 grownBytes = (anonEnd - anonStart) * 1024;
    char detail[128];
    std::snprintf(detail, sizeof detail, "anonymous memory grew %.1f MB (resident set %.1f MB) against %.1f MB shown",
                  grownBytes / 1e6, (rssEnd - rssStart) * 1024 / 1e6, shownBytes / 1e6);
    const bool met =
        BenchFigures::report("thumbnails, 50 pages: memory grown / pictures shown",
                             double(grownBytes) / double(qMax<qint64>(1, shownBytes)), "x", kTargetRatio, detail);
    return shown == kPages * kPageSize && met ? 0 : 1;
}
