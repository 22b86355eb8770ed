/*
 * Layout helpers shared by the membership screens. centreCard places a card at its size hint in
 * the middle of the content. message and button create styled widgets. heightFor measures a
 * label's wrapped height for the manual layouts.
 */
#include "membership/VIPLayout.h"

#include "membership/VIPCardView.h"
#include "platform/AppFont.h"
#include "widgets/WrappedLabel.h"

#include <QLabel>
#include <QPushButton>

namespace VIPLayout {

void centreCard(VIPCardView *card, QWidget *content)
{
    if (!card || !content)
        return;
    const QSize size = card->sizeHint();
    // Horizontally the card may start at a negative x in narrow content. Vertically the top is
    // clamped to 0, so a short content view cuts off the bottom rather than the top.
    card->setGeometry((content->width() - size.width()) / 2, qMax(0, (content->height() - size.height()) / 2),
                      size.width(), size.height());
}

QLabel *message(const QString &text, QWidget *parent, int pixelSize)
{
    auto *label = new WrappedLabel(text, parent);
    label->setFont(AppFont::systemFont(pixelSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton *button(const QString &title, QWidget *parent, bool primary)
{
    auto *b = new QPushButton(title, parent);
    // Only the object name differs: the style sheet decides how primary and secondary buttons
    // look.
    b->setObjectName(primary ? QStringLiteral("PrimaryButton") : QStringLiteral("SecondaryButton"));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

int heightFor(QLabel *label, int width)
{
    // A label that gives no height for the width (0 or less) falls back to its size hint.
    return label->heightForWidth(width) > 0 ? label->heightForWidth(width) : label->sizeHint().height();
}

} // namespace VIPLayout
