#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The small header of the side panes: an icon, the title (white, 16 points,
// as many lines as it needs, left-aligned) and a divider line at its foot.
class ColumnTitleView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kIconSide = 18;
    static constexpr int kInset = 12;
    static constexpr int kTitleFontPx = 16;

    explicit ColumnTitleView(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    void setTitle(const QString &title);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Icon;
    Icon *m_icon = nullptr;
    QLabel *m_titleLabel = nullptr;
    QFrame *m_divider = nullptr;
};
