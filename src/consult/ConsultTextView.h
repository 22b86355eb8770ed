#pragma once

#include <QColor>
#include <QWidget>

// A block of wrapped text drawn with the same layout that measured the row,
// so the row shows exactly the lines it was sized for.
class ConsultTextView : public QWidget
{
    Q_OBJECT
public:
    ConsultTextView(QWidget *parent, int pixelSize, const QColor &color);

    void setText(const QString &text);
    QString text() const { return m_text; }
    int pixelSize() const { return m_pixelSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_pixelSize;
    QColor m_color;
};
