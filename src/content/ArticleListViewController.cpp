/*
 * Builds the shared article-list screen. A CompanyArticleListModel feeds a PagedListView, and its
 * table asks this controller through four callbacks for the row count, each row's height, a filled
 * cell and what a tap does. Row heights come from Company_Article_Cell::rowHeight on the row's
 * entry, so they follow that entry's imageHeight. The getters only pass through to the model, the
 * list or the pull controller and keep no state of their own. A tapped row pushes an
 * RWebViewController with the whole list as its group, and each group entry's identifier comes
 * from the subclass's groupVantaId.
 */
#include "content/ArticleListViewController.h"

#include "app/NavigationController.h"

#include "content/CompanyArticleListModel.h"
#include "content/Company_Article_Cell.h"
#include "content/Company_Aryicle_Model.h"
#include "content/RWebViewController.h"
#include "service/HttpRequest.h"
#include "service/PagedListView.h"
#include "widgets/EmptyListView.h"
#include "widgets/Palette.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// Side of the square placeholder picture. Every coordinate drawn below stays inside this 72 by 72
// box (the farthest reach is x 64 and y 68).
constexpr int kEmptyPictureSide = 72;

// A drawn picture for the placeholder: a sheet with a few lines and a
// little crane arm over it.
class EmptyPicture : public QWidget
{
public:
    explicit EmptyPicture(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(kEmptyPictureSide, kEmptyPictureSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor line(0xC4, 0xC9, 0xD1);
        p.setPen(QPen(line, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xF5, 0xF6, 0xF8));
        p.drawRoundedRect(QRectF(14, 18, 44, 50), 5, 5);
        for (int y : {32, 42, 52})
            p.drawLine(QPointF(23, y), QPointF(49, y));
        p.setPen(QPen(Palette::kBrand.lighter(150), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(8, 10), QPointF(64, 10));
        p.drawLine(QPointF(56, 10), QPointF(56, 20));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(52, 20, 8, 6));
    }
};

} // namespace

ArticleListViewController::ArticleListViewController(QWidget *parent)
    : BaseViewController(parent)
{
    right_Button()->show();

    m_model = new CompanyArticleListModel(this);
    m_list = std::make_unique<PagedListView>(contentView());
    m_list->setModel(m_model);
    m_tableView = m_list->table();
    m_tableView->setObjectName(QStringLiteral("ArticleTable"));
    // The callbacks come in this order: count, height, cell and activation. The cell callback
    // reuses the widget it is handed when it already is a Company_Article_Cell and otherwise makes
    // a new one. Either way the cell is refilled from the row's entry, so a reused cell shows
    // nothing of its previous row.
    m_tableView->setDataSource({
        [this] { return count(); },
        [this](int row) { return Company_Article_Cell::rowHeight(modelAt(row)); },
        [this](int row, QWidget *reusable) -> QWidget * {
            auto *cell = qobject_cast<Company_Article_Cell *>(reusable);
            if (!cell)
                cell = new Company_Article_Cell;
            cell->setContentData(modelAt(row));
            return cell;
        },
        [this](int row) { openReader(row); },
    });

    m_pull = m_list->pull();
    m_pull->setLoadMoreEnabled(true);
    m_pull->setEndsWhenContentFits(true);

    auto *empty = new EmptyListView(new EmptyPicture(nullptr), 8, contentView());
    empty->setObjectName(QStringLiteral("ArticleEmptyView"));
    empty->addLine(QStringLiteral("正在建设中，敬请期待！"));
    m_emptyView = empty;
    m_list->setEmptyView(m_emptyView);
}

ArticleListViewController::~ArticleListViewController()
{
    // The entries and their downloads go first: nothing of them may reach
    // the half-destroyed screen.
    m_list.reset();
}

int ArticleListViewController::count() const
{
    return m_model->count();
}

Company_Aryicle_Model *ArticleListViewController::modelAt(int row) const
{
    return m_model->entryAt(row);
}

int ArticleListViewController::currentPage() const
{
    return m_model->requestedPage();
}

HttpRequest *ArticleListViewController::listRequest() const
{
    return m_model->request();
}

int ArticleListViewController::pullType() const
{
    return m_pull->pullType();
}

bool ArticleListViewController::isHasMore() const
{
    return m_pull->hasMore();
}

bool ArticleListViewController::isLoading() const
{
    return m_pull->isLoading();
}

bool ArticleListViewController::isDragging() const
{
    return m_pull->isDragging();
}

void ArticleListViewController::btnIsPressend()
{
    showLeftViewController();
}

void ArticleListViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    // The list fills the content view from its own origin, so it is resized on every resize of the
    // screen.
    const QRect area(QPoint(0, 0), contentView()->size());
    m_list->setGeometry(area);
}

bool ArticleListViewController::isPull() const
{
    return m_list->isPull();
}

QList<QVariantMap> ArticleListViewController::readerGroup() const
{
    QList<QVariantMap> group;
    // One map per entry, in model order, so index i of the group is the entry at row i. openReader
    // relies on this when it passes row as the starting index.
    for (const auto &entry : m_model->entries())
        group.append({{QStringLiteral("vantaId"), groupVantaId(*entry)}, {QStringLiteral("articleId"), entry->Id()}});
    return group;
}

void ArticleListViewController::openReader(int row)
{
    // Rows out of range open nothing, for example -1 or row 10 of a ten-entry list.
    if (row < 0 || row >= count())
        return;
    NavigationController *navigation = navigationController();
    // When navigationController() returns null, nothing is opened.
    if (!navigation)
        return;
    // The group is built at the moment of the tap, from the entries loaded then.
    navigation->pushViewController(new RWebViewController(readerGroup(), row, RWebViewController::StyleArticleList),
                                   true);
}
