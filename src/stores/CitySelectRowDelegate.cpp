/*
 * Paints list rows itself. A chosen row gets a light ground and brand-coloured text. Every row's
 * text is inset by kTextInset on both sides and elided to fit.
 */
#include "stores/CitySelectRowDelegate.h"

#include "widgets/Palette.h"

#include <QPainter>

namespace {
const QColor kChosenGround(0xE6, 0xED, 0xF7);
}

QString CitySelectRowDelegate::shownText(const QString &name, const QFontMetrics &metrics, int rowWidth)
{
    // Two insets come off the width, so a 150 px row leaves 130 px for text. qMax keeps rows
    // narrower than 20 px at zero width.
    return metrics.elidedText(name, Qt::ElideRight, qMax(0, rowWidth - 2 * kTextInset));
}

void CitySelectRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool chosen = option.state & QStyle::State_Selected;
    painter->save();
    if (chosen)
        painter->fillRect(option.rect, kChosenGround);
    painter->setFont(option.font);
    painter->setPen(chosen ? Palette::kBrand : Palette::kPrimaryText);
    const QRect text = option.rect.adjusted(kTextInset, 0, -kTextInset, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      shownText(index.data(Qt::DisplayRole).toString(), option.fontMetrics, option.rect.width()));
    painter->restore();
}

QSize CitySelectRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), kRowHeight);
}
