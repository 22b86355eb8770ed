/*
 * Shows the booking history through a PagedListView. The controller owns an
 * AdvisorHistoryListModel, hands it to the view, and feeds the view's ScrollTableView through four
 * callbacks that read rows back from the model. A tap is resolved in two steps: eventFilter
 * records where the press landed in content coordinates, then the table's tap callback tests that
 * point against the row's calendar mark and calls offerCalendar. Loading starts in viewDidLoad,
 * and most getters forward to the model, the view or its pull controller.
 */
#include "appointments/AdvisorHistoryViewController.h"

#include "appointments/AdvisorHistoryListModel.h"
#include "appointments/AppointmentEvent.h"
#include "appointments/CalendarExport.h"
#include "appointments/EmptyHistoryPicture.h"
#include "appointments/HistoryCell.h"
#include "service/PagedListView.h"
#include "util/Notices.h"
#include "widgets/EmptyListView.h"
#include "widgets/Palette.h"
#include "widgets/PullRefreshController.h"
#include "widgets/ScrollTableView.h"

#include <QMouseEvent>

namespace {
}

AdvisorHistoryViewController::AdvisorHistoryViewController(QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("AdvisorHistoryViewController"));
    setTitleText(QString::fromUtf8(kTitle));
    setBackButtonVisible(true);

    m_model = new AdvisorHistoryListModel(this);
    m_list = std::make_unique<PagedListView>(contentView());
    m_list->setModel(m_model);
    m_tableView = m_list->table();
    m_tableView->setObjectName(QStringLiteral("HistoryTable"));
    m_tableView->setAutoFillBackground(true);
    QPalette pal = m_tableView->palette();
    pal.setColor(QPalette::Window, Palette::kPaneGrey);
    m_tableView->setPalette(pal);
    // The callbacks come in this order: row count, row height, the widget for a row, and the tap
    // handler. For the widget, an offered HistoryCell is reused and anything else is replaced by a
    // new one.
    m_tableView->setDataSource({
        [this] { return count(); },
        [this](int row) { return HistoryCell::rowHeight(modelAt(row)); },
        [this](int row, QWidget *reusable) -> QWidget * {
            auto *cell = qobject_cast<HistoryCell *>(reusable);
            if (!cell)
                cell = new HistoryCell;
            cell->setContentData(modelAt(row));
            return cell;
        },
        [this](int row) {
            // Only the calendar mark answers a tap; the rest of the row does nothing.
            const QRect rowRect = m_tableView->rectForRow(row);
            // m_pressPoint minus the row's top-left gives the press inside the row. The mark's
            // rect is grown by 8 on each side, so a 24-by-24 mark takes presses in a 40-by-40
            // area.
            if (HistoryCell::calendarRect(m_tableView->width())
                    .adjusted(-8, -8, 8, 8)
                    .contains(m_pressPoint - rowRect.topLeft()))
                offerCalendar(row);
        },
    });
    m_tableView->installEventFilter(this);

    m_pull = m_list->pull();
    m_pull->setLoadMoreEnabled(true);
    m_pull->setEndsWhenContentFits(true);
    // No further page is assumed until a load says otherwise.
    m_pull->setHasMore(false);

    auto *empty = new EmptyListView(new EmptyHistoryPicture(nullptr), 10, contentView());
    empty->setObjectName(QStringLiteral("HistoryEmptyView"));
    for (const char *line : {kEmptyFirstLine, kEmptySecondLine})
        empty->addLine(QString::fromUtf8(line));
    m_emptyView = empty;

    m_list->setEmptyView(m_emptyView);
    // Shown only once an answer came: a failed first page leaves the list blank.
    m_list->setEmptyOnlyAfterAnswer(true);
    // Before each reload the list is refilled with one entry per row loaded so far, its index as
    // text: three rows give "0", "1", "2".
    m_list->setBeforeReload([this] {
        m_fileObjects.clear();
        for (int i = 0; i < count(); ++i)
            m_fileObjects << QString::number(i);
    });
}

AdvisorHistoryViewController::~AdvisorHistoryViewController()
{
    // The list view goes before the base class teardown, while the model and table that its
    // callbacks reach through this still exist.
    m_list.reset();
}

void AdvisorHistoryViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The first page is asked for only once the view is loaded.
    sendRequest();
}

int AdvisorHistoryViewController::count() const
{
    return m_model->count();
}

const AdvisorHistoryModel *AdvisorHistoryViewController::modelAt(int row) const
{
    return m_model->at(row);
}

int AdvisorHistoryViewController::currentPage() const
{
    return m_model->requestedPage();
}

bool AdvisorHistoryViewController::isHasMore() const
{
    return m_pull->hasMore();
}

int AdvisorHistoryViewController::pullType() const
{
    return m_pull->pullType();
}

HttpRequest *AdvisorHistoryViewController::questionRequest() const
{
    return m_model->request();
}

void AdvisorHistoryViewController::sendRequest()
{
    m_model->refresh();
}

bool AdvisorHistoryViewController::isPull() const
{
    return m_list->isPull();
}

void AdvisorHistoryViewController::offerCalendar(int row)
{
    const AdvisorHistoryModel *booking = modelAt(row);
    if (!booking)
        return;
    // A booking whose time cannot be read gets a notice instead of the sheet.
    const std::optional<AppointmentEvent> event = AppointmentEvent::fromHistory(*booking);
    if (!event) {
        Notices::show(QStringLiteral("预约时间无法识别"));
        return;
    }
    CalendarExport::offer(this, *event, [](const QString &text) { Notices::show(text); });
}

void AdvisorHistoryViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    const QRect area(QPoint(0, 0), contentView()->size());
    m_list->setGeometry(area);
}

bool AdvisorHistoryViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tableView && event->type() == QEvent::MouseButtonPress) {
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        // position() is in the table's visible area; adding contentOffsetY turns it into content
        // coordinates, so it can be compared with rectForRow. Returning the base result lets the
        // press carry on to the table.
        m_pressPoint = QPoint(qRound(at.x()), qRound(at.y() + m_tableView->contentOffsetY()));
    }
    return BaseViewController::eventFilter(watched, event);
}
