#pragma once

#include <QColor>
#include <QPlainTextEdit>

// A text input that grows with its text: its height fits the wrapped lines,
// from minNumberOfLines up to maxNumberOfLines (1 to 5 by default); beyond
// that it keeps its height and scrolls. It resizes itself and reports each
// change of height, so the bar around it can grow too. The placeholder is
// drawn while the text is empty. As on a phone, it takes focus when tapped
// (or told to), not when its window becomes active.
class GrowingTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kDefaultMinLines = 1;
    static constexpr int kDefaultMaxLines = 5;
    static constexpr int kDocumentMargin = 4;
    // The view offers to scroll unless a spare point is left below the last line.
    static constexpr int kScrollSlack = 1;

    explicit GrowingTextView(QWidget *parent = nullptr);
    ~GrowingTextView() override;

    int minNumberOfLines() const { return m_minLines; }
    int maxNumberOfLines() const { return m_maxLines; }
    void setMinNumberOfLines(int lines);
    void setMaxNumberOfLines(int lines);

    QString text() const { return toPlainText(); }
    // Replaces the text (cursor at the end) and fits the height.
    void setText(const QString &text);

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString &placeholder);

    // The colour of the text (the placeholder keeps its own).
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

    // Lines the text takes at the current width (at least 1).
    int lineCount() const;
    // The lines shown: lineCount() bounded by the minimum and maximum.
    int visibleLineCount() const;
    // The height of `lines` lines of the view's own font.
    int heightForLines(int lines) const;
    // The height the view takes: its text's first lines as laid out, at
    // least minNumberOfLines and at most maxNumberOfLines of them.
    int fittingHeight() const;

    bool isEditing() const { return hasFocus(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The view has resized itself to fit its text.
    void heightChanged(int oldHeight, int newHeight);
    // Focus came in / went out (not counting the window losing focus).
    void didBeginEditing();
    void didEndEditing();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitHeight();
    int verticalChrome() const;

    int m_minLines = kDefaultMinLines;
    int m_maxLines = kDefaultMaxLines;
    QColor m_textColor;
    bool m_fitting = false;
};
