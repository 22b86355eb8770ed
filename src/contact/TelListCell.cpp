/*
 * A reusable directory row that either hosts a borrowed HeadView or shows one number label.
 * Headers belong to a hidden keeper widget. The cell reparents a header into itself while showing
 * it, and hands it back to the keeper when it switches to a number or to another header. The
 * "number" dynamic property picks the style-sheet look, which is reapplied by unpolishing and
 * polishing.
 */
#include "contact/TelListCell.h"

#include "contact/HeadView.h"
#include "platform/AppFont.h"

#include <QLabel>
#include <QStyle>

namespace {
constexpr int kNumberLeft = 30;
constexpr int kNumberFontPx = 15;
}

TelListCell::TelListCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TelListCell"));
    setAttribute(Qt::WA_StyledBackground);
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("TelNumberLabel"));
    m_number->setFont(AppFont::systemFont(kNumberFontPx));
    m_number->hide();
}

TelListCell::~TelListCell() = default;

void TelListCell::hostHead(HeadView *head, QWidget *keeper)
{
    // Hosting the same header again keeps it; a different one means the old header goes back to
    // the keeper first.
    if (m_head != head)
        releaseHead(keeper);
    m_number->hide();
    setNumberStyle(false);
    m_head = head;
    if (!head)
        return;
    head->setParent(this);
    head->setGeometry(rect());
    head->show();
}

void TelListCell::showNumber(const QString &text, QWidget *keeper)
{
    releaseHead(keeper);
    setNumberStyle(true);
    m_number->setText(text);
    m_number->show();
}

void TelListCell::releaseHead(QWidget *keeper)
{
    // The header may already sit in another cell that took it over.
    if (m_head && m_head->parentWidget() == this) {
        m_head->hide();
        // Reparenting to the keeper means the header outlives this cell if the cell is destroyed.
        m_head->setParent(keeper);
    }
    m_head = nullptr;
}

void TelListCell::setNumberStyle(bool number)
{
    // Unpolishing and polishing is skipped when the look is unchanged, since rows are reused
    // often.
    if (property("number").toBool() == number)
        return;
    setProperty("number", number);
    style()->unpolish(this);
    style()->polish(this);
}

void TelListCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_number->setGeometry(kNumberLeft, 0, qMax(0, width() - kNumberLeft - 10), height() - 1);
    // Only a header this cell still holds is resized. m_head is a QPointer, so it becomes null if
    // the header is deleted.
    if (m_head && m_head->parentWidget() == this)
        m_head->setGeometry(rect());
}
