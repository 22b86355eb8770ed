#pragma once

#include <QWidget>

// The empty history's picture: a calendar page with a clock.
class EmptyHistoryPicture : public QWidget
{
public:
    static constexpr int kSide = 84;

    explicit EmptyHistoryPicture(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
