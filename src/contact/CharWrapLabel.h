#pragma once

#include <QLabel>

// A label whose text breaks between any two characters (the way the
// introduction is measured), keeping the Chinese line-breaking rules, drawn
// with the label's alignment.
class CharWrapLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text's size laid out width points wide (at most maxHeight high).
    static QSize measure(const QString &text, const QFont &font, int width, int maxHeight);

protected:
    void paintEvent(QPaintEvent *event) override;
};
