/*
 * One row widget of the city list. setCity sets the label's text, colour and mark flag.
 * resizeEvent places the label, and paintEvent draws a white ground, a hairline and, on a marked
 * row, a check mark.
 */
#include "stores/CityCell.h"

#include "platform/AppFont.h"
#include "widgets/Palette.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

CityCell::CityCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CityCell"));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setFont(AppFont::systemFont(15));
}

CityCell::~CityCell() = default;

void CityCell::setCity(const QString &name, bool selected)
{
    m_nameLabel->setText(name);
    m_marked = selected;
    m_nameLabel->setStyleSheet(selected ? QStringLiteral("color: #1F4E8C; font-weight: bold;")
                                        : QStringLiteral("color: #222222;"));
    update();
}

void CityCell::resizeEvent(QResizeEvent *)
{
    // The label stops 40 px short of the right edge to leave room for the mark. At width 320 it
    // spans x 16 to 280, and the mark spans x 286 to 300.
    m_nameLabel->setGeometry(16, 0, width() - 56, kRowHeight);
}

void CityCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(16, height() - 1, width() - 16, 1), Palette::kHairline);
    if (!m_marked)
        return;
    // The check mark of the chosen city.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Palette::kBrand, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal x = width() - 34, y = height() / 2.0;
    QPainterPath check;
    check.moveTo(x, y);
    check.lineTo(x + 5, y + 5);
    check.lineTo(x + 14, y - 6);
    p.drawPath(check);
}
