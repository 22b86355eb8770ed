/*
 * Stacks a picture, a gap and a bottom spacer in a centred column. addLine inserts each text line
 * just before that spacer, so the lines follow the picture in the order they were added.
 */
#include "widgets/EmptyListView.h"

#include "platform/AppFont.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kLineSpacing = 6;
constexpr int kBottomSpace = 40; // a little above the centre
} // namespace

EmptyListView::EmptyListView(QWidget *picture, int pictureGap, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layout = new QVBoxLayout(this);
    m_layout->setAlignment(Qt::AlignCenter);
    m_layout->setSpacing(kLineSpacing);
    picture->setParent(this);
    m_layout->addWidget(picture, 0, Qt::AlignHCenter);
    m_layout->addSpacing(pictureGap);
    // Lifts the column above centre. It stays the last item, so addLine can insert before it.
    m_layout->addSpacing(kBottomSpace);
    hide();
}

QLabel *EmptyListView::addLine(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("SecondaryText"));
    label->setFont(AppFont::systemFont(kTextPx));
    label->setAlignment(Qt::AlignCenter);
    // Above the bottom space.
    m_layout->insertWidget(m_layout->count() - 1, label);
    return label;
}
