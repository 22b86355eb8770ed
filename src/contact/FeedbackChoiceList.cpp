/*
 * A drop-down list that starts hidden. It makes one flat button per choice and emits chosen with
 * that choice's index. The rows are stacked 22 high inside a one-pixel border, which is why
 * listHeight is count times 22 plus 2.
 */
#include "contact/FeedbackChoiceList.h"

#include "platform/AppFont.h"

#include <QPushButton>

namespace {
constexpr int kRowFontPx = 14;
}

FeedbackChoiceList::FeedbackChoiceList(const QStringList &choices, QWidget *parent)
    : QWidget(parent),
      m_choices(choices)
{
    setObjectName(QStringLiteral("FeedbackChoiceList"));
    setAttribute(Qt::WA_StyledBackground);
    for (int i = 0; i < choices.size(); ++i) {
        auto *row = new QPushButton(choices.at(i), this);
        row->setObjectName(QStringLiteral("FeedbackChoiceRow"));
        row->setFont(AppFont::systemFont(kRowFontPx));
        row->setFocusPolicy(Qt::NoFocus);
        // Each lambda captures its own i by value, so the third row always emits chosen(2).
        connect(row, &QPushButton::clicked, this, [this, i] { emit chosen(i); });
        m_rows.append(row);
    }
    // Starts hidden; showing it is left to the owner.
    hide();
}

void FeedbackChoiceList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setGeometry(1, 1 + i * kRowHeight, width() - 2, kRowHeight);
}
