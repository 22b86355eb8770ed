// A 10-entry article page parsed, built and laid out: the body decoded and
// parsed as a list request reads it, the entries made (summary measured,
// thumbnail download started), the list screen's rows configured and placed.
// Twice: the first page into a list screen that has no rows yet (cells made
// and styled), and a refresh of a list already showing a page (cells
// reused). The first paint of the page is measured apart. Main-thread CPU
// time (see BenchFigures.h).
//
// Usage: lumenar-bench-article-page [rounds, default 200]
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
#include <QStringDecoder>
#include <QTest>
#include <memory>

namespace {

constexpr double kTargetMs = 5;

// What a list does with a page body once its request ended.
void receivePage(CompanyArticleListModel *model, const QByteArray &body, PagedListModel::Load load)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(body);
    model->receive(load, JsonValues::parseJson(text.toUtf8()));
}

std::unique_ptr<Company_Article_ViewController> openList()
{
    auto list = std::make_unique<Company_Article_ViewController>(QStringLiteral("最新资讯"));
    list->resize(320, 460);
    list->show();
    QApplication::processEvents();
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(5, QByteArray(argv[1]).toInt()) : 200;
    TestHome::initProcess();
    TestHome home;
    LumenarAppDelegate::applyAppearance();
    // The screens' own requests and the thumbnails stay unanswered: the page
    // arrives through receivePage only.
    StubServer stub;
    StubServer::Reply never;
    never.delayMs = 600000;
    stub.route(QStringLiteral("/api.php"), never);
    stub.route(QStringLiteral("/thumb.png"), never);
    Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), stub.url(QString()).toString());
    Defaults::setValue(QStringLiteral("VANTA_ID"), 1024);
    const QByteArray body =
        ArticlePages::page(1, CompanyArticleListModel::kPageSize, stub.url(QStringLiteral("/thumb.png")));

    BenchFigures::Samples first;
    BenchFigures::Samples firstPaint;
    for (int i = 0; i < rounds; ++i) {
        auto list = openList();
        first.measure([&] { receivePage(list->model(), body, PagedListModel::Load::Refresh); });
        firstPaint.measure([&] { list->grab(); });
        if (list->tableView()->visibleRows().isEmpty() || list->count() != CompanyArticleListModel::kPageSize) {
            std::fprintf(stderr, "the page was not shown\n");
            return 2;
        }
    }

    auto list = openList();
    receivePage(list->model(), body, PagedListModel::Load::Refresh);
    BenchFigures::Samples refresh;
    for (int i = 0; i < rounds; ++i) {
        refresh.measure([&] { receivePage(list->model(), body, PagedListModel::Load::Refresh); });
        QApplication::processEvents();
    }

    bool met = first.report("article page, first into a new list", "ms", 1000, kTargetMs);
    met = refresh.report("article page, refresh of a shown list", "ms", 1000, kTargetMs) && met;
    std::printf("  then its first paint (grab): median %.2f ms, p95 %.2f ms CPU\n",
                BenchFigures::median(firstPaint.cpu) / 1000, BenchFigures::percentile(firstPaint.cpu, 95) / 1000);
    return met ? 0 : 1;
}
