#pragma once

#include "app/BaseViewController.h"

// The centre when the first menu entry opens nothing: the enterprise's name
// in the title bar and the menu button, so that the menu stays reachable.
class NoModuleViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit NoModuleViewController(const QString &title, QWidget *parent = nullptr);

public Q_SLOTS:
    void btnIsPressend() override;
};
