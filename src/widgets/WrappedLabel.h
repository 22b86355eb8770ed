#pragma once

#include <QLabel>

// A word-wrapped label laid out by WrappedText, so that its lines keep the
// Chinese line-breaking rules (Qt's own word wrapping ends lines with an
// opening quote). Plain text only; heightForWidth() matches what it draws.
class WrappedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
};
