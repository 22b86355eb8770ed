// Scrolling a 500-entry article list: 50 pages of entries with thumbnails in
// the list screen at phone size, moved down by a fixed step per frame from
// the top to the end; each frame is the new offset (rows leaving and
// entering, cells reused and configured) and the screen rendered with
// QWidget::grab() on the offscreen platform. Prints the median and the 95th
// percentile of the frame times (main-thread CPU time, see BenchFigures.h).
//
// Usage: lumenar-bench-scroll [step in points per frame, default 16]
//
// lumenar-bench-scroll --memory [pages, default 100] measures instead what a
// long list holds: pages of entries whose thumbnails come from a loopback
// stub, each page pulled in with the list scrolled to its end as a reader
// would, then the decoded thumbnails still held and the growth of the
// anonymous memory (the resident set less code and files) per row.
#include "ArticlePages.h"
#include "BenchFigures.h"

#include "support/StubServer.h"
#include "support/TestHome.h"

#include "app/LumenarAppDelegate.h"
#include "content/CompanyArticleListModel.h"
#include "content/Company_Article_ViewController.h"
#include "platform/Defaults.h"
#include "service/JsonValues.h"
#include "widgets/ScrollTableView.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>
#include <functional>
#include <malloc.h>
#include <memory>

namespace {

constexpr double kTargetMs = 8;
constexpr int kPages = 50;

QImage picture(int n)
{
    // Pictures of a few shapes, so that rows differ in height.
    const QSize sizes[] = {{400, 300}, {300, 400}, {640, 240}};
    QImage image(sizes[n % 3], QImage::Format_RGB32);
    QRandomGenerator random{quint32(n)};
    image.fill(QColor::fromRgb(random.generate() | 0xFF000000u));
    return image;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

qint64 heldThumbnailBytes(const CompanyArticleListModel &model, int *held)
{
    qint64 bytes = 0;
    *held = 0;
    for (int row = 0; row < model.count(); ++row) {
        const QImage image = model.entryAt(row)->image();
        bytes += image.sizeInBytes();
        *held += image.isNull() ? 0 : 1;
    }
    return bytes;
}

int measureMemory(int pages)
{
    // A thousand downloads would log a thousand lines.
    QLoggingCategory::setFilterRules(QStringLiteral("lumenar.*=false"));
    TestHome home;
    LumenarAppDelegate::applyAppearance();
    StubServer stub;
    StubServer::Reply never;
    never.delayMs = 600000;
    stub.route(QStringLiteral("/api.php"), never);
    // A 400 x 300 picture, shown at 80 x 60 points.
    QImage source(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    StubServer::Reply picture;
    {
        QBuffer buffer(&picture.body);
        buffer.open(QIODevice::WriteOnly);
        source.save(&buffer, "PNG");
    }
    picture.header("Content-Type", "image/png").header("Cache-Control", "no-store");
    stub.route(QStringLiteral("/thumb.png"), picture);
    Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), stub.url(QString()).toString());
    Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);

    auto list = std::make_unique<Company_Article_ViewController>(QStringLiteral("最新资讯"));
    list->resize(320, 460);
    list->show();
    CompanyArticleListModel *model = list->model();
    ScrollTableView *table = list->tableView();
    const QUrl pictures = stub.url(QStringLiteral("/thumb.png"));
    const int pageSize = CompanyArticleListModel::kPageSize;
    // A first page warms up the network, decoding and drawing paths; what
    // they bring in once is not counted against the list.
    model->receive(PagedListModel::Load::Refresh,
                   JsonValues::parseJson(ArticlePages::page(100001, pageSize, pictures)));
    waitFor([&] { return model->entryAt(pageSize - 1)->imageWidth() > 0; }, 20000);
    model->receive(PagedListModel::Load::Refresh, JsonValues::parseJson(ArticlePages::page(1, pageSize)));
    QTest::qWait(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    const qint64 anonStart = BenchFigures::statusKiB("RssAnon");

    for (int page = 0; page < pages; ++page) {
        const QByteArray body = ArticlePages::page(page * pageSize + 1, pageSize, pictures);
        model->receive(page == 0 ? PagedListModel::Load::Refresh : PagedListModel::Load::More,
                       JsonValues::parseJson(body));
        table->setContentOffsetY(table->maxOffsetY());
        // The page's thumbnails arrive (their rows are laid out for them)
        // before the next page is pulled in.
        if (!waitFor(
                [&] {
                    for (int row = model->count() - pageSize; row < model->count(); ++row)
                        if (model->entryAt(row)->imageWidth() <= 0)
                            return false;
                    return true;
                },
                20000)) {
            std::fprintf(stderr, "page %d: thumbnails did not arrive\n", page + 1);
            return 2;
        }
    }
    QTest::qWait(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    const qint64 anonEnd = BenchFigures::statusKiB("RssAnon");
    int held = 0;
    const qint64 thumbnailBytes = heldThumbnailBytes(*model, &held);
    const int rows = model->count();
    std::printf("%d pages, %d rows; %d decoded thumbnails held, %lld KiB\n", pages, rows, held,
                qlonglong(thumbnailBytes / 1024));
    std::printf("anonymous memory grew by %lld KiB (%.1f MiB), %.1f KiB a row\n", qlonglong(anonEnd - anonStart),
                (anonEnd - anonStart) / 1024.0, double(anonEnd - anonStart) / rows);
    // The list may hold the thumbnails of a few screens, not of every row.
    return BenchFigures::report("list after 100 pages: decoded thumbnails held", thumbnailBytes / 1048576.0, "MiB", 2.0)
        ? 0
        : 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--memory")) {
        TestHome::initProcess();
        const int pages = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 100;
        return measureMemory(pages);
    }
    const int step = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 16;
    TestHome::initProcess();
    TestHome home;
    LumenarAppDelegate::applyAppearance();
    StubServer stub;
    StubServer::Reply never;
    never.delayMs = 600000;
    stub.route(QStringLiteral("/api.php"), never);
    Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), stub.url(QString()).toString());
    Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);

    auto list = std::make_unique<Company_Article_ViewController>(QStringLiteral("最新资讯"));
    list->resize(320, 460);
    list->show();
    QApplication::processEvents();
    CompanyArticleListModel *model = list->model();
    for (int page = 0; page < kPages; ++page) {
        const QByteArray body =
            ArticlePages::page(page * CompanyArticleListModel::kPageSize + 1, CompanyArticleListModel::kPageSize);
        model->receive(page == 0 ? PagedListModel::Load::Refresh : PagedListModel::Load::More,
                       JsonValues::parseJson(body));
    }
    for (int row = 0; row < model->count(); ++row)
        model->entryAt(row)->compareSizeWithImage(picture(row));
    // The fade-in of the rows on screen ends.
    QTest::qWait(400);

    ScrollTableView *table = list->tableView();
    if (model->count() != kPages * CompanyArticleListModel::kPageSize || table->maxOffsetY() <= 0) {
        std::fprintf(stderr, "the list was not filled\n");
        return 2;
    }
    list->grab();
    BenchFigures::Samples frames;
    for (qreal y = step; y <= table->maxOffsetY(); y += step) {
        frames.measure([&] {
            table->setContentOffsetY(y);
            list->grab();
        });
        // Deferred deletions and posted events between frames.
        QApplication::processEvents();
    }

    std::printf("%zu frames of %d points over %d rows\n", frames.size(), step, model->count());
    bool met = frames.report("500-entry list scroll, frame", "ms", 1000, kTargetMs);
    met = frames.reportP95("500-entry list scroll, frame", "ms", 1000, kTargetMs) && met;
    return met ? 0 : 1;
}
