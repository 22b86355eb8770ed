/*
 * Shows an option list as a dimmed overlay with a centred panel: a title above scrolling,
 * checkable row buttons rebuilt from modelArray, with the current row checked as the choice's
 * current callback says. A row tap goes to selectRow, which either calls the choice and posts its
 * notification or, for the booking title, tells the select delegate. A press outside the panel
 * dismisses. Both paths end in removeFromScreen, which hides the popup, emits removed and deletes
 * it later.
 */
#include "app/OutViewController.h"

#include "platform/NotificationCenter.h"
#include "widgets/Palette.h"
#include "widgets/FlickScroll.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Alpha 110 of 255 darkens whatever lies under the overlay without hiding it.
const QColor kDim(0, 0, 0, 110);
constexpr int kCheckSize = 16;

// The mark on the current choice: a check in the enterprise colour.
QIcon checkIcon()
{
    QIcon icon;
    // One pixmap per device pixel ratio keeps the check sharp on 1x, 2x and 3x screens.
    for (qreal dpr : {1.0, 2.0, 3.0}) {
        QPixmap pixmap(QSize(kCheckSize, kCheckSize) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath check;
        check.moveTo(3.0, 8.5);
        check.lineTo(6.5, 12.0);
        check.lineTo(13.0, 4.5);
        p.setPen(QPen(Palette::kBrand, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(check);
        icon.addPixmap(pixmap);
    }
    return icon;
}
} // namespace

OutViewController::OutViewController(QWidget *parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("OutViewController"));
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
    // Created without a parent, because setWidget below reparents it into the scroll area.
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("OptionListRows"));
    auto *layout = new QVBoxLayout(m_list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll->setWidget(m_list);
    FlickScroll::enable(m_scroll);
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
    markCurrentRow();
}

void OutViewController::setChoice(const OutViewChoice &choice)
{
    m_choice = choice;
    markCurrentRow();
}

int OutViewController::currentRow() const
{
    if (!m_choice.current)
        return -1;
    const int row = m_choice.current();
    // A callback answer outside the rows, such as 5 for a three-row list, counts as no current
    // row.
    return row >= 0 && row < m_rows.size() ? row : -1;
}

void OutViewController::markCurrentRow()
{
    const int current = currentRow();
    for (int i = 0; i < m_rows.size(); ++i) {
        QPushButton *button = m_rows.at(i);
        button->setChecked(i == current);
        button->setIcon(i == current ? checkIcon() : QIcon());
    }
}

QPushButton *OutViewController::rowButton(int row) const
{
    // QList::value gives a null pointer for any row outside the list.
    return m_rows.value(row);
}

OutViewController *OutViewController::replaceOver(QWidget *host, QPointer<OutViewController> &current,
                                                  const QString &title, const QStringList &texts,
                                                  const OutViewChoice &choice)
{
    // The earlier popup is deleted at once, not through removeFromScreen, so it emits no removed
    // signal.
    if (current)
        delete current.data();
    auto *popup = new OutViewController;
    popup->setModelArray(texts);
    popup->setTitleStr(title);
    popup->setChoice(choice);
    // current is a QPointer, so it turns null by itself when the new popup deletes itself after a
    // choice.
    current = popup;
    popup->showOver(host);
    return popup;
}

void OutViewController::showOver(QWidget *host)
{
    if (!host)
        return;
    setParent(host);
    setGeometry(host->rect());
    raise();
    show();
}

void OutViewController::rebuildRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    auto *layout = static_cast<QVBoxLayout *>(m_list->layout());
    for (int i = 0; i < m_modelArray.size(); ++i) {
        auto *button = new QPushButton(m_modelArray.at(i), m_list);
        button->setObjectName(QStringLiteral("OptionListRow"));
        button->setFixedHeight(kRowHeight);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setCheckable(true);
        button->setIconSize(QSize(kCheckSize, kCheckSize));
        // The last row leaves the panel's rounded foot uncovered.
        button->setProperty("last", i == m_modelArray.size() - 1);
        connect(button, &QPushButton::clicked, this, [this, i] { selectRow(i); });
        layout->addWidget(button);
        m_rows.append(button);
    }
    markCurrentRow();
    layoutPanel();
}

void OutViewController::layoutPanel()
{
    // Example with a 320 by 460 overlay and 10 rows: listHeight is 440 and room is max(44, 460 -
    // 60 - 46) = 354, so shown is 354 and the list scrolls. w is min(260, 320 - 60) = 260 and h is
    // 400, which puts the panel at (30, 30). With 3 rows, shown is 132, h is 178 and the panel
    // sits at (30, 141).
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
    // A press on the title bubbles up to here and keeps the popup open. Accepting the press stops
    // it from reaching host beneath.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
    event->accept();
}

void OutViewController::selectRow(int row)
{
    if (m_removed || row < 0 || row >= m_modelArray.size())
        return;
    // choose, the notification's listeners or the delegate may delete this popup, so the guard
    // checks that it still exists before it removes itself.
    QPointer<OutViewController> self(this);
    if (m_choice) {
        m_choice.choose(row);
        NotificationCenter::instance().post(m_choice.notification, this);
    } else if (m_titleStr == QString::fromUtf8(kBookingTitle)) {
        if (OutViewSelectDelegate *delegate = selectDelegate())
            delegate->dismissedWithIndexRow(row);
    }
    if (self)
        removeFromScreen();
}

void OutViewController::dismiss()
{
    removeFromScreen();
}

void OutViewController::removeFromScreen()
{
    // A second call, such as a tap and a dismiss in the same event round, must not emit removed
    // twice.
    if (m_removed)
        return;
    m_removed = true;
    hide();
    Q_EMIT removed();
    // Deleted later rather than now, because this often runs inside one of the popup's own button
    // click handlers.
    deleteLater();
}
