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

    // Which list a city chosen here refreshes, handed in by the route row
    // that puts the pane in: 0 the telephone directory, 1 the store list.
    int typeRigt() const { return m_typeRigt; }
    void setTypeRigt(int typeRigt) { m_typeRigt = typeRigt; }
    // Gives a row's typeRigt to a pane that is a right pane; -1 gives nothing.
    static void giveTypeRigt(ViewController *pane, int typeRigt);

private:
    int m_typeRigt = 0;
};
