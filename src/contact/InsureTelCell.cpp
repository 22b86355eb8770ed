/*
 * A row of two labels: the company name at 16 px on top and its number at 13 px below. setTexts
 * fills them and resizeEvent places them at fixed offsets.
 */
#include "contact/InsureTelCell.h"

#include "platform/AppFont.h"

#include <QLabel>

namespace {
constexpr int kLeft = 15;
constexpr int kUnitFontPx = 16;
constexpr int kTelephoneFontPx = 13;
} // namespace

InsureTelCell::InsureTelCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InsureTelCell"));
    setAttribute(Qt::WA_StyledBackground);
    m_unit = new QLabel(this);
    m_unit->setFont(AppFont::systemFont(kUnitFontPx));
    m_telephone = new QLabel(this);
    m_telephone->setObjectName(QStringLiteral("SecondaryText"));
    m_telephone->setFont(AppFont::systemFont(kTelephoneFontPx));
}

void InsureTelCell::setTexts(const QString &unit, const QString &telephone)
{
    m_unit->setText(QStringLiteral("%1").arg(unit));
    m_telephone->setText(QStringLiteral("%1").arg(telephone));
}

void InsureTelCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Example: a 320-wide row gives both labels 290 px of width. qMax keeps rows narrower than 30
    // from producing a negative width.
    const int w = qMax(0, width() - 2 * kLeft);
    m_unit->setGeometry(kLeft, 7, w, 22);
    m_telephone->setGeometry(kLeft, 30, w, 18);
}
