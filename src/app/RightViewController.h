#pragma once

#include "app/ViewController.h"

#include <QPointer>
#include <QRect>

class QLabel;

// The base of the right panes (category, city and weather lists). It fills
// the container beneath the centre; only its right 220 points are uncovered,
// so content belongs in contentRect().
class RightViewController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int kPaneHeaderHeight = 44;

    explicit RightViewController(QWidget *parent = nullptr);
    ~RightViewController() override;

    QRect contentRect() const;

    // Which list a city chosen here refreshes, handed in by the route row
    // that puts the pane in: 0 the telephone directory, 1 the store list.
    int typeRigt() const { return m_typeRigt; }
    void setTypeRigt(int typeRigt) { m_typeRigt = typeRigt; }
    // Gives a row's typeRigt to a pane that is a right pane; -1 gives nothing.
    static void giveTypeRigt(ViewController *pane, int typeRigt);

    // The pane's title above its list, or null before the pane has one.
    QLabel *paneHeader() const { return m_paneHeader; }

protected:
    // Titles the pane: the header stays pinned at the top of contentRect()
    // and the list fills the rest, scrolling beneath it.
    void setPaneHeader(const QString &title, QWidget *list);
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPaneHeader();

    int m_typeRigt = 0;
    QLabel *m_paneHeader = nullptr;
    QPointer<QWidget> m_paneList;
};
