#include "app/NoModuleViewController.h"

#include "app/RSwipeViewController.h"

NoModuleViewController::NoModuleViewController(const QString &title, QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("NoModule"));
    setTitleText(title);
}

void NoModuleViewController::btnIsPressend()
{
    if (RSwipeViewController *swipe = swipeViewController())
        swipe->showLeftViewController();
}
