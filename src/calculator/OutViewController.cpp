/*
 * Shows an option list as an overlay over a host widget: a dimmed, full-size layer with a centred
 * panel that holds a title and a scrolling column with one button per text. Choosing a row writes
 * its index into the shared ModelManager, the field chosen by the title the list was opened with,
 * and posts refshInsurance or refshcalulatore; for the booking title it calls the delegate
 * instead. The overlay is then removed. A press outside the panel only removes it. Removal hides
 * the overlay, emits removed and schedules deletion, at most once.
 */
#include "calculator/OutViewController.h"

#include "app/ModelManager.h"
#include "platform/NotificationCenter.h"

#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QColor kDim(0, 0, 0, 110);
}

OutViewController::OutViewController(QWidget *parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("OutViewController"));
    // With no system background, paintEvent's translucent black fill dims the host underneath.
    setAttribute(Qt::WA_NoSystemBackground);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("OptionListPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);

    m_titleLabel = new QLabel(m_panel);
    m_titleLabel->setObjectName(QStringLiteral("OptionListTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);

    m_scroll = new QScrollArea(m_panel);
    m_scroll->setObjectName(QStringLiteral("OptionListScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The list widget has no parent until setWidget hands it to the scroll area.
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("OptionListRows"));
    auto *layout = new QVBoxLayout(m_list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll->setWidget(m_list);
}

OutViewController::~OutViewController() = default;

void OutViewController::setModelArray(const QStringList &texts)
{
    m_modelArray = texts;
    rebuildRows();
}

void OutViewController::setTitleStr(const QString &title)
{
    m_titleStr = title;
    m_titleLabel->setText(title);
}

QPushButton *OutViewController::rowButton(int row) const
{
    return m_rows.value(row);
}

// Deletes any list the caller still holds, creates a new parentless one, records it in current,
// and reparents it onto host through showOver. With a null host it is recorded but never shown.
OutViewController *OutViewController::replaceOver(QWidget *host, QPointer<OutViewController> &current,
                                                 const QString &title, const QStringList &texts)
{
    if (current)
        delete current.data();
    auto *popup = new OutViewController;
    popup->setModelArray(texts);
    popup->setTitleStr(title);
    current = popup;
    popup->showOver(host);
    return popup;
}

void OutViewController::showOver(QWidget *host)
{
    if (!host)
        return;
    setParent(host);
    // Covering the host's whole rect makes presses anywhere on the host land on the overlay.
    setGeometry(host->rect());
    raise();
    show();
}

void OutViewController::rebuildRows()
{
    // Old row buttons are deleted before new ones are made, so setModelArray can be called more
    // than once.
    qDeleteAll(m_rows);
    m_rows.clear();
    auto *layout = static_cast<QVBoxLayout *>(m_list->layout());
    for (int i = 0; i < m_modelArray.size(); ++i) {
        auto *button = new QPushButton(m_modelArray.at(i), m_list);
        button->setObjectName(QStringLiteral("OptionListRow"));
        button->setFixedHeight(kRowHeight);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        // Each button captures its index; selectRow checks that index against the current texts.
        connect(button, &QPushButton::clicked, this, [this, i] { selectRow(i); });
        layout->addWidget(button);
        m_rows.append(button);
    }
    layoutPanel();
}

// Sizes the panel to the title plus all rows, capped by the overlay height minus the margins and
// the title, but never below one row, and centres it. For example, six rows need 6×kRowHeight; if
// room is smaller, the scroll area gets room and scrolls.
void OutViewController::layoutPanel()
{
    const int listHeight = int(m_rows.size()) * kRowHeight;
    const int room = qMax(kRowHeight, height() - 2 * kScreenMargin - kTitleHeight);
    const int shown = qMin(listHeight, room);
    const int w = qMin(kPanelWidth, qMax(0, width() - 2 * kScreenMargin));
    const int h = kTitleHeight + shown;
    m_panel->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    m_titleLabel->setGeometry(0, 0, w, kTitleHeight);
    m_scroll->setGeometry(0, kTitleHeight, w, shown);
}

void OutViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    layoutPanel();
}

void OutViewController::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kDim);
}

void OutViewController::mousePressEvent(QMouseEvent *event)
{
    // A press outside the panel dismisses the list. Every press is accepted, so none pass through
    // to the host.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
    event->accept();
}

void OutViewController::selectRow(int row)
{
    // A press after removal, or a stale index, is ignored.
    if (m_removed || row < 0 || row >= m_modelArray.size())
        return;
    // If the delegate call deletes this overlay, the guard becomes null and removeFromScreen is
    // skipped.
    QPointer<OutViewController> self(this);
    ModelManager *store = ModelManager::sharedInstance();
    auto &center = NotificationCenter::instance();
    // The title decides which store field receives the row index; the notification name decides
    // which screen reloads.
    if (m_titleStr == QString::fromUtf8(kThirdTitle)) {
        store->setTypeTreparation(row);
        center.post(QStringLiteral("refshInsurance"), this);
    } else if (m_titleStr == QString::fromUtf8(kGlassTitle)) {
        store->setTypeTplaceOfOrigin(row);
        center.post(QStringLiteral("refshInsurance"), this);
    } else if (m_titleStr == QString::fromUtf8(kScratchTitle)) {
        store->setTypeTbodyScratches(row);
        center.post(QStringLiteral("refshInsurance"), this);
    } else if (m_titleStr == QString::fromUtf8(kFirstPayTitle)) {
        store->setTypeTfirstPeyFor(row);
        center.post(QStringLiteral("refshcalulatore"), this);
    } else if (m_titleStr == QString::fromUtf8(kYearTitle)) {
        store->setTypeTperforyear(row);
        center.post(QStringLiteral("refshcalulatore"), this);
    } else if (m_titleStr == QString::fromUtf8(kBookingTitle)) {
        QObject *delegate = m_selectDelegate;
        // The delegate is called synchronously, and only if it declares
        // dismissedWithIndexRow(int).
        if (delegate && delegate->metaObject()->indexOfMethod("dismissedWithIndexRow(int)") >= 0)
            QMetaObject::invokeMethod(delegate, "dismissedWithIndexRow", Qt::DirectConnection, Q_ARG(int, row));
    }
    if (self)
        removeFromScreen();
}

void OutViewController::dismiss()
{
    removeFromScreen();
}

// m_removed makes this run once. deleteLater defers deletion so the click handler still on the
// stack can return first.
void OutViewController::removeFromScreen()
{
    if (m_removed)
        return;
    m_removed = true;
    hide();
    Q_EMIT removed();
    deleteLater();
}
