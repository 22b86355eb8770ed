/*
 * Lays out the right panes. A pane spans the container beneath the centre, so its content area is
 * the rightmost strip, no wider than the container's pane offset. A title label is pinned at the
 * top of that strip, the pane's list fills the rest, and both are placed again on each resize.
 */
#include "app/RightViewController.h"

#include "app/RSwipeViewController.h"

#include <QLabel>

RightViewController::RightViewController(QWidget *parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("RightPane"));
    setAttribute(Qt::WA_StyledBackground);
    resize(320, 460);
}

RightViewController::~RightViewController() = default;

QRect RightViewController::contentRect() const
{
    // Clamped to the widget's width: a pane narrower than the offset uses its whole width,
    // starting at x 0.
    const int w = qMin(width(), int(RSwipeViewController::kPaneOffset));
    return QRect(width() - w, 0, w, height());
}

void RightViewController::giveTypeRigt(ViewController *pane, int typeRigt)
{
    if (auto *right = qobject_cast<RightViewController *>(pane); right && typeRigt >= 0)
        right->setTypeRigt(typeRigt);
}

void RightViewController::setPaneHeader(const QString &title, QWidget *list)
{
    if (!m_paneHeader) {
        m_paneHeader = new QLabel(this);
        m_paneHeader->setObjectName(QStringLiteral("RightPaneHeader"));
    }
    m_paneHeader->setText(title);
    // Held as a QPointer, so a list destroyed later becomes null and the layout skips it.
    m_paneList = list;
    layoutPaneHeader();
    m_paneHeader->raise();
    m_paneHeader->show();
}

void RightViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    layoutPaneHeader();
}

void RightViewController::layoutPaneHeader()
{
    if (!m_paneHeader)
        return;
    const QRect area = contentRect();
    m_paneHeader->setGeometry(area.x(), area.y(), area.width(), kPaneHeaderHeight);
    if (m_paneList)
        m_paneList->setGeometry(area.adjusted(0, kPaneHeaderHeight, 0, 0));
}
