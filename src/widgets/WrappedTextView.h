#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A text in whole lines within the view, the last one elided when text
// remains (WrappedText's layout, so a row sized with WrappedText::height
// shows exactly the lines it was sized for).
class WrappedTextView : public QWidget
{
    Q_OBJECT
public:
    WrappedTextView(int fontPixelSize, const QColor &color, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    int pixelSize() const { return m_fontPixelSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_fontPixelSize;
    QColor m_color;
};
