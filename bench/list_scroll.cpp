// Scrolling a 500-entry article list: 50 pages of entries with thumbnails in
// the list screen at phone size, moved down by a fixed step per frame from
// the top to the end; each frame is the new offset (rows leaving and
// entering, cells reused and configured) and the screen rendered with
// QWidget::grab() on the offscreen platform. Prints the median and the 95th
// percentile of the frame times (main-thread CPU time, see BenchFigures.h).
//
// Usage: lumenar-bench-scroll [step in points per frame, default 16]
#include "ArticlePages.h"
#include "BenchFigures.h"

#include "support/StubServer.h"
#include "support/TestHome.h"

#include "app/LumenarAppDelegate.h"
#include "content/CompanyArticleListModel.h"
#include "content/Company_Article_ViewController.h"
#include "platform/Defaults.h"
#include "util/CommUtils.h"
#include "widgets/ScrollTableView.h"

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
        const QByteArray body = ArticlePages::page(page * CompanyArticleListModel::kPageSize + 1, CompanyArticleListModel::kPageSize);
        model->receive(page == 0 ? PagedListModel::Load::Refresh : PagedListModel::Load::More,
                       CommUtils::parseJson(body));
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
