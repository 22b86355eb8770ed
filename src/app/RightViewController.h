#pragma once

#include "app/ViewController.h"

#include <QRect>

// The base of the right panes (category, city and weather lists). It fills
// the container beneath the centre; only its right 220 points are uncovered,
// so content belongs in contentRect().
class RightViewController : public ViewController
{
    Q_OBJECT
public:
    explicit RightViewController(QWidget *parent = nullptr);
    ~RightViewController() override;

    QRect contentRect() const;
};
