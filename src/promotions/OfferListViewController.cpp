/*
 * The base shared by the two offer screens. The constructor creates the model with URLs from the
 * subclass's pageUrl and wraps it in a PagedListView. It feeds the table callbacks that call the
 * subclass's row hooks, sets up the pull gestures and attaches the empty placeholder. viewDidLoad
 * sets the title and asks for page 1. Choosing a row sends link offers to the system opener and
 * other offers to the reader in the subclass's style. The destructor takes the list down before
 * the rest of the screen.
 */
#include "promotions/OfferListViewController.h"

#include "app/KVConfig.h"
#include "app/NavigationController.h"

#include "content/RWebViewController.h"
#include "platform/UrlOpener.h"
#include "service/PagedListView.h"
#include "platform/AppFont.h"
#include "widgets/EmptyListView.h"
#include "widgets/Palette.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// The picture is a fixed square; the path coordinates below lie in this 76 x 76 space.
constexpr int kEmptyPictureSide = 76;

// The empty view's picture: a price tag with a ribbon.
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
        QPainterPath tag;
        tag.moveTo(14, 30);
        tag.lineTo(34, 10);
        tag.lineTo(64, 10);
        tag.lineTo(64, 40);
        tag.lineTo(44, 60);
        tag.lineTo(14, 60);
        tag.closeSubpath();
        p.setPen(QPen(line, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xF5, 0xF6, 0xF8));
        p.drawPath(tag);
        // This circle is the tag's hole, and the ribbon line starts from its centre.
        p.drawEllipse(QPointF(52, 22), 4, 4);
        p.setPen(QPen(Palette::kBrand.lighter(150), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(24, 46), QPointF(42, 46));
        p.drawLine(QPointF(24, 38), QPointF(48, 38));
        // The ribbon runs from the hole down past the tag's lower right edge.
        p.drawLine(QPointF(52, 22), QPointF(66, 66));
    }
};

} // namespace

OfferListViewController::OfferListViewController(int readerStyle, OfferListModel::MakeRecord makeRecord,
                                                 QWidget *parent)
    : BaseViewController(parent),
      m_readerStyle(readerStyle)
{
    m_model = new OfferListModel(std::move(makeRecord), this);
    // Only the page number picks the URL; the kind of load is ignored.
    m_model->setPageUrl([this](int page, PagedListModel::Load) { return pageUrl(page); });

    // The list is a child of contentView but is deleted by the unique_ptr; deleting a QObject
    // detaches it from its parent, so it is not freed twice.
    m_list = std::make_unique<PagedListView>(contentView());
    m_list->setModel(m_model);
    m_tableView = m_list->table();
    m_tableView->setObjectName(QStringLiteral("OfferTable"));
    // The table asks for the count, each row's height and cell (given a widget it may reuse), and
    // reports a chosen row.
    m_tableView->setDataSource({
        [this] { return count(); },
        [this](int row) { return heightForRow(row); },
        [this](int row, QWidget *reusable) { return cellForRow(row, reusable); },
        [this](int row) { openOffer(row); },
    });

    // Pages count by one; only an answer ends the paging, however short the
    // list is on screen.
    m_pull = m_list->pull();
    m_pull->setLoadMoreEnabled(true);
    m_pull->setEndsWhenContentFits(false);
    // hasMore starts false, so pulling up offers nothing before any answer has come.
    m_pull->setHasMore(false);

    auto *empty = new EmptyListView(new EmptyPicture(nullptr), 8, contentView());
    empty->setObjectName(QStringLiteral("OfferEmptyView"));
    empty->addLine(QStringLiteral("还没有优惠活动哦，"));
    empty->addLine(QStringLiteral("再耐心等等吧！"));
    m_emptyView = empty;
    m_list->setEmptyView(m_emptyView);
}

OfferListViewController::~OfferListViewController()
{
    // The offers and their downloads go first: nothing of them may reach the
    // half-destroyed screen.
    m_list.reset();
}

void OfferListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitleText(screenTitle());
    // The first load waits until here because refresh calls pageUrl, which is pure virtual in this
    // base and cannot be dispatched from its constructor.
    sendRequest();
}

int OfferListViewController::count() const
{
    return m_model->count();
}

PromotionRecord *OfferListViewController::recordAt(int row) const
{
    return m_model->recordAt(row);
}

int OfferListViewController::currentPage() const
{
    return m_model->requestedPage();
}

int OfferListViewController::pullType() const
{
    return m_pull->pullType();
}

bool OfferListViewController::isHasMore() const
{
    return m_pull->hasMore();
}

bool OfferListViewController::isLoading() const
{
    return m_pull->isLoading();
}

bool OfferListViewController::isDragging() const
{
    return m_pull->isDragging();
}

HttpRequest *OfferListViewController::promotionRequest() const
{
    return m_model->request();
}

void OfferListViewController::sendRequest()
{
    m_model->refresh();
}

void OfferListViewController::btnIsPressend()
{
    showLeftViewController();
}

bool OfferListViewController::openLink(const QString &url)
{
    // What may open, and the notice when it may not, is the opener's call.
    return UrlOpener::openURL(QUrl(url.trimmed(), QUrl::TolerantMode));
}

void OfferListViewController::openOffer(int row)
{
    const PromotionRecord *record = recordAt(row);
    if (!record)
        return;
    // Link offers open without needing a navigation stack.
    if (record->isLink()) {
        openLink(record->url());
        return;
    }
    NavigationController *navigation = navigationController();
    // Without a navigation controller, an article offer does nothing.
    if (!navigation)
        return;
    // The reader gets a one-item group holding the article id and the configured id text, and
    // opens item 0.
    const QList<QVariantMap> group{
        {{QStringLiteral("articleId"), record->articleid()}, {QStringLiteral("vantaId"), KVConfig::vantaIdText()}}};
    navigation->pushViewController(new RWebViewController(group, 0, m_readerStyle), true);
}

void OfferListViewController::setRightText(const QString &text)
{
    QPushButton *button = right_Button();
    // The icon is cleared so the button shows only the text.
    button->setIcon(QIcon());
    button->setText(text);
    button->setFont(AppFont::systemFont(kRightButtonFontPx));
    button->show();
    // The button is placed now as well, since a resize may already have happened.
    layoutRightButton();
}

void OfferListViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutRightButton();
    // The list fills the content view in that view's own coordinates.
    const QRect area(QPoint(0, 0), contentView()->size());
    m_list->setGeometry(area);
}

void OfferListViewController::layoutRightButton()
{
    // Empty text means no text button was set, so its geometry is left alone.
    if (right_Button()->text().isEmpty())
        return;
    // The button is right-aligned and as tall as the title bar; in a 320-wide screen it starts at
    // x = 244.
    right_Button()->setGeometry(width() - kRightButtonWidth, 0, kRightButtonWidth, titleBar()->height());
}

bool OfferListViewController::isPull() const
{
    return m_list->isPull();
}
