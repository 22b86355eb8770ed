#pragma once

#include <QLabel>

// A word-wrapped plain-text label of the platform layer (alert and action
// sheet titles and messages) whose lines break by LineBreakRules, so that
// no line ends with an opening quote or starts with a comma as Qt's own
// word wrap allows. heightForWidth() matches what it draws.
class RuledLabel : public QLabel
{
    Q_OBJECT
public:
    explicit RuledLabel(const QString &text, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines drawn at the label's width, as shown (for tests and
    // accessibility tools that read what a user sees).
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int innerWidth(int width) const;
};
