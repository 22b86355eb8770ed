#include "app/RightViewController.h"

#include "app/RSwipeViewController.h"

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
    const int w = qMin(width(), int(RSwipeViewController::kPaneOffset));
    return QRect(width() - w, 0, w, height());
}

void RightViewController::giveTypeRigt(ViewController *pane, int typeRigt)
{
    if (auto *right = qobject_cast<RightViewController *>(pane); right && typeRigt >= 0)
        right->setTypeRigt(typeRigt);
}
