#pragma once

#include <QWidget>

class GrowingTextView;
class QPushButton;

// The input bar at the foot of the question list and of a thread: a growing
// text view (1 to 5 lines, 14-point font) and the send button. The bar is
// 44 points high and grows with its text view.
class ConsultInputBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kMargin = 5; // above and below the text view
    static constexpr int kSideInset = 8;
    static constexpr int kButtonWidth = 52;
    static constexpr int kButtonHeight = 32;
    static constexpr int kFontPx = 14;
    static constexpr int kButtonFontPx = 15;

    explicit ConsultInputBar(QWidget *parent = nullptr);
    ~ConsultInputBar() override;

    GrowingTextView *textField() const { return m_textField; }
    QPushButton *okButton() const { return m_okButton; }
    // The height the bar needs for its text view.
    int barHeight() const;

Q_SIGNALS:
    // The text view grew or shrank; the bar needs a new height.
    void barHeightChanged(int height);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutBar();

    GrowingTextView *m_textField = nullptr;
    QPushButton *m_okButton = nullptr;
};
