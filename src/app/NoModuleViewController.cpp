/*
 * A titled centre with no module of its own; its button press calls showLeftViewController.
 */
#include "app/NoModuleViewController.h"

NoModuleViewController::NoModuleViewController(const QString &title, QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("NoModule"));
    setTitleText(title);
}

void NoModuleViewController::btnIsPressend()
{
    showLeftViewController();
}
