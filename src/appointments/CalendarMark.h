#pragma once

#include <QWidget>

// A small drawn calendar page with a plus: "add to the calendar".
class CalendarMark : public QWidget
{
public:
    explicit CalendarMark(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
