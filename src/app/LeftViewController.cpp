/*
 * Prepares the left pane widget and reports the strip the centre leaves uncovered.
 */
#include "app/LeftViewController.h"

#include "app/RSwipeViewController.h"

LeftViewController::LeftViewController(QWidget *parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("LeftPane"));
    setAttribute(Qt::WA_StyledBackground);
    resize(320, 460);
}

LeftViewController::~LeftViewController() = default;

QRect LeftViewController::contentRect() const
{
    // Capped at the pane offset; a narrower pane keeps its whole width.
    return QRect(0, 0, qMin(width(), int(RSwipeViewController::kPaneOffset)), height());
}
