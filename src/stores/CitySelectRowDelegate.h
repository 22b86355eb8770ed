#pragma once

#include <QStyledItemDelegate>

// Draws a row of the store picker's columns: the name at one inset whether
// the row is chosen or not, elided when it is longer than the column, and the
// chosen row on a light brand ground.
class CitySelectRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;
    static constexpr int kTextInset = 10;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The text a row of that width shows for the name.
    static QString shownText(const QString &name, const QFontMetrics &metrics, int rowWidth);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
