#pragma once

#include <QPointer>
#include <QWidget>

class HeadView;
class QLabel;

// A row of the telephone directory's list: either a store's header (the
// screen's HeadView, hosted while the row is on screen) or one number,
// "label：number".
class TelListCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit TelListCell(QWidget *parent);
    ~TelListCell() override;

    // Shows the header; a header hosted before goes back to keeper, which
    // owns every header the cell does not show.
    void hostHead(HeadView *head, QWidget *keeper);
    // Shows a number row; a hosted header goes back to keeper.
    void showNumber(const QString &text, QWidget *keeper);
    // Gives a hosted header back to keeper (before the cell goes).
    void releaseHead(QWidget *keeper);

    HeadView *hostedHead() const { return m_head; }
    QLabel *numberLabel() const { return m_number; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setNumberStyle(bool number);

    QPointer<HeadView> m_head;
    QLabel *m_number = nullptr;
};
