#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>

// The small table of the calculator screens: fixed-height rows stacked top
// to bottom, rows that can be hidden, a tap on a row (on its labels, not on
// its controls) reported as rowTapped, a tap below the rows as
// backgroundTapped. The client's kinetic scroller (FlickScroll) moves it:
// dragging or flicking the rows, or turning the wheel, reports scrollBegan
// once per gesture. A bottom inset leaves room for
// the keyboard.
class CalcTableView : public QScrollArea
{
    Q_OBJECT
public:
    explicit CalcTableView(QWidget *parent = nullptr);
    ~CalcTableView() override;

    // Appends a row of that height; the table owns it.
    QWidget *addRow(int height, const QString &objectName = QStringLiteral("CalcRow"));
    void setRowHidden(QWidget *row, bool hidden);
    bool isRowHidden(QWidget *row) const;
    QList<QWidget *> rows() const;
    QList<QWidget *> visibleRows() const;
    // Height of the visible rows (without the inset).
    int rowsHeight() const;

    // A row that stays at the top of the view while the others scroll
    // under it (the first row, such as a total).
    void setPinnedRow(QWidget *row);
    QWidget *pinnedRow() const { return m_pinned; }

    void setBottomInset(int inset);
    int bottomInset() const { return m_bottomInset; }
    // Scrolls as little as needed so that the row lies inside the top
    // `visibleHeight` points of the view, below the pinned row.
    void scrollRowToVisible(QWidget *row, int visibleHeight);
    int scrollOffset() const;

    // What a tap on the row does (tests and the tour use it too).
    void tapRow(QWidget *row);

Q_SIGNALS:
    void rowTapped(QWidget *row);
    void backgroundTapped();
    void scrollBegan();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row
    {
        QPointer<QWidget> widget;
        int height = 0;
        bool hidden = false;
    };

    void relayout();
    void placePinnedRow();
    void startScrollGesture();

    QWidget *m_content = nullptr;
    QList<Row> m_rows;
    int m_bottomInset = 0;
    QPointer<QWidget> m_pinned;
    // Press tracking for taps; drags are the scroller's (FlickScroll).
    QPointer<QWidget> m_pressed;
    bool m_dragging = false;
    bool m_programmaticScroll = false;
};
