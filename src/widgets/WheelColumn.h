#pragma once

#include <QStringList>
#include <QWidget>

class FlickScroll;

// One column of a wheel picker: rows of text that a drag, a flick or the
// wheel turns past a band in the middle, always coming to rest with one row
// in the band (the current row). A tap on another row turns it into the band.
class WheelColumn : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;
    static constexpr int kVisibleRows = 5;
    static constexpr int kHeight = kRowHeight * kVisibleRows;
    static constexpr int kFontPx = 16;
    static constexpr int kCurrentFontPx = 18;

    explicit WheelColumn(QWidget *parent = nullptr);
    ~WheelColumn() override;

    // The rows; the current row stays where it was, or the last row when
    // there are fewer now.
    void setTexts(const QStringList &texts);
    QStringList texts() const { return m_texts; }
    int rowCount() const { return int(m_texts.size()); }

    // The row in the band (the nearest one while turning); -1 without rows.
    int currentRow() const { return m_row; }
    QString currentText() const { return m_texts.value(m_row); }
    // Puts the row in the band at once.
    void setCurrentRow(int row);
    // Turns the row into the band.
    void scrollToRow(int row);

    // Where a row shows now, in the column's coordinates (may lie outside).
    QRect rowRect(int row) const;
    // The row shown at a point, or -1.
    int rowAt(const QPoint &point) const;
    FlickScroll *scroller() const { return m_scroller; }

    QSize sizeHint() const override { return QSize(64, kHeight); }

Q_SIGNALS:
    void currentRowChanged(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qreal bandTop() const;
    void setOffset(qreal offset);

    QStringList m_texts;
    int m_row = -1;
    qreal m_offset = 0;
    bool m_pressed = false;
    FlickScroll *m_scroller = nullptr;
};
