#pragma once

#include "app/ViewController.h"

#include <QRect>

// The base of the left pane (the menu). It fills the container beneath the
// centre; only its left 220 points are uncovered, so content belongs in
// contentRect().
class LeftViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LeftViewController(QWidget *parent = nullptr);
    ~LeftViewController() override;

    QRect contentRect() const;
};
