#pragma once

#include "widgets/FlickScroll.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

// A phone-style list of rows in one section: rows of their own heights, moved
// by the client's kinetic scroller (FlickScroll): dragging with the finger (or
// mouse) and the wheel, a rubber band past both ends, a bounce back and a
// glide after a flick.
//
// Geometry follows the phone's scroll views: contentOffsetY() is the content
// y shown at the view's top edge; at rest it lies between -insetTop and
// contentHeight + insetBottom - height(). Dragging past either end moves the
// content at half the finger's speed (kRubberBand). Insets are the margins a
// pull header keeps open while it loads.
//
// Rows are display-only widgets made by the data source for the rows on
// screen and reused as rows scroll out (cellForRow gets a reusable widget or
// null; it returns the configured cell). They receive no mouse input: a tap on
// a row reports didSelectRow. Widgets the owner adds as children (a pull
// header, a placeholder) are left alone.
//
// From the keyboard (the list takes focus by Tab): Up, Down, Page Up, Page
// Down, Home and End move the current row, which stays in view and wears a
// ring while the list has focus; Enter or Return selects it as a tap would;
// Ctrl+R asks for a refresh. Each row's cell is named, for screen readers,
// by the accessible text the owner gives for the row.
class ScrollTableView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kRubberBand = FlickScroll::kRubberBand;
    static constexpr int kDragStartDistance = FlickScroll::kDragStartDistance;
    static constexpr int kBounceMs = FlickScroll::kBounceMs;
    static constexpr int kGlideMs = FlickScroll::kGlideMs;
    static constexpr qreal kGlideSeconds = FlickScroll::kGlideSeconds;
    static constexpr qreal kFlickSpeed = FlickScroll::kFlickSpeed;
    static constexpr int kFadeMs = 250; // a reloaded row fading in
    static constexpr int kWheelStep = FlickScroll::kWheelStep;

    struct DataSource
    {
        std::function<int()> numberOfRows;
        std::function<int(int row)> heightForRow;
        std::function<QWidget *(int row, QWidget *reusable)> cellForRow;
        std::function<void(int row)> didSelectRow; // optional; the signal is sent too
    };

    explicit ScrollTableView(QWidget *parent = nullptr);
    ~ScrollTableView() override;

    void setDataSource(DataSource dataSource);
    // Asks the data source again for every row.
    void reloadData();
    // Asks again for one row only (its height may change); with fade the
    // row's cell fades in.
    void reloadRow(int row, bool fade);

    int numberOfRows() const { return int(m_heights.size()); }
    int rowHeight(int row) const;
    // The row's rectangle in content coordinates (y from the first row).
    QRect rectForRow(int row) const;
    // The row under a point of the view, or -1.
    int rowAt(const QPoint &viewPoint) const;
    // The cell shown for the row, or null when the row is off screen.
    QWidget *cellForRow(int row) const;
    QList<int> visibleRows() const;
    int contentHeight() const { return m_contentHeight; }

    // The row the keyboard moves, -1 for none. Setting it scrolls it into view.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    // The sentence a screen reader says for a row (its cell's accessible name).
    void setAccessibleText(std::function<QString(int row)> text);

    qreal contentOffsetY() const { return m_offset; }
    void setContentOffsetY(qreal y);
    // Animates the offset (kBounceMs).
    void scrollToOffsetY(qreal y);
    int insetTop() const { return m_insetTop; }
    int insetBottom() const { return m_insetBottom; }
    // Sets the insets; a resting list moves into the new rest range.
    void setContentInsets(int top, int bottom);
    // Brings the insets to new values over durationMs; done runs at the end
    // (also when a later call replaces this animation).
    void animateContentInsets(int top, int bottom, int durationMs, std::function<void()> done = {});
    // Ends a running inset animation at its target at once, running its done.
    void finishInsetAnimation();
    qreal minOffsetY() const;
    qreal maxOffsetY() const;

    bool isDragging() const { return m_scroller->isDragging(); }
    bool isDecelerating() const { return m_scroller->isMoving(); }
    FlickScroll *scroller() const { return m_scroller; }

Q_SIGNALS:
    void didScroll();
    void willBeginDragging();
    // The finger left; the list glides or bounces after this signal, so a
    // handler may still change the insets.
    void didEndDragging();
    void didSelectRow(int row);
    void contentHeightChanged(int height);
    void currentRowChanged(int row);
    // Ctrl+R on the list.
    void refreshRequested();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void recomputeHeights();
    void layoutCells();
    void recycleAll();
    void applyOffset(qreal y);
    // Into the rest range at once, unless a finger or a motion has the list.
    void clampWhenResting();
    void selectRow(int row);
    void placeFocusRing();
    void nameCell(int row, QWidget *cell);

    DataSource m_source;
    QList<int> m_heights;
    QList<int> m_tops;
    int m_contentHeight = 0;
    QMap<int, QPointer<QWidget>> m_visible;
    QList<QPointer<QWidget>> m_reusable;

    qreal m_offset = 0;
    int m_insetTop = 0;
    int m_insetBottom = 0;
    FlickScroll *m_scroller = nullptr;
    QVariantAnimation *m_insetAnimation = nullptr;
    std::function<void()> m_insetDone;

    // A tap: a press and a release on the list within the drag-start distance.
    bool m_pressed = false;
    QPointF m_pressPos;

    int m_currentRow = -1;
    QWidget *m_focusRing = nullptr;
    std::function<QString(int row)> m_accessibleText;
};
