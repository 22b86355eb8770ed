/*
 * Builds one row of the store list from three labels and a hairline, fills them from a store
 * record and places them by hand. setContentData writes the full texts, then calls resizeEvent so
 * that the name and address are elided to the current width. The distance sits in a fixed column
 * on the right.
 */
#include "stores/StoreCell.h"

#include "stores/CompanyModel.h"
#include "stores/StoreDistance.h"
#include "service/CommUtils.h"

#include <QFrame>
#include <QLabel>

StoreCell::StoreCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StoreCell"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#StoreCell { background: #FFFFFF; }"));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setFont(CommUtils::systemFont(16));
    m_addressLabel = new QLabel(this);
    m_addressLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_addressLabel->setFont(CommUtils::systemFont(13));
    m_distanceLabel = new QLabel(this);
    m_distanceLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_distanceLabel->setFont(CommUtils::systemFont(12));
    m_distanceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Hairline"));
    m_hairline = line;
}

StoreCell::~StoreCell() = default;

void StoreCell::setContentData(const CompanyModel *model)
{
    // With no model, every label is blank except the address, which still shows its "地址：" prefix.
    const QString name = model ? CommUtils::strEmptyReturn(QVariant(model->name())) : QString();
    const QString address = model ? CommUtils::strEmptyReturn(QVariant(model->address())) : QString();
    m_nameLabel->setText(name);
    m_addressLabel->setText(QStringLiteral("地址：%1").arg(address));
    m_distanceLabel->setText(model ? StoreDistance::distanceText(model->distance()) : QString());
    // Calling resizeEvent directly elides the new texts at once, without waiting for a real
    // resize.
    resizeEvent(nullptr);
}

void StoreCell::resizeEvent(QResizeEvent *)
{
    const int w = width();
    // The name leaves room for the distance column: at width 375 it gets 375 − 24 − 70 = 281
    // points.
    const int textWidth = w - 2 * kInset - kDistanceWidth;
    m_nameLabel->setGeometry(kInset, 10, textWidth, 22);
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_nameLabel->text(), Qt::ElideRight, textWidth));
    m_addressLabel->setGeometry(kInset, 36, w - 2 * kInset, 18);
    m_addressLabel->setText(
        m_addressLabel->fontMetrics().elidedText(m_addressLabel->text(), Qt::ElideRight, w - 2 * kInset));
    // The column is right-aligned against the inset: at width 375 it spans x 293 to 363.
    m_distanceLabel->setGeometry(w - kInset - kDistanceWidth, 10, kDistanceWidth, 22);
    // The hairline lies on the row's last pixel (y 63 of 64) and runs from the inset to the right
    // edge.
    m_hairline->setGeometry(kInset, kRowHeight - 1, w - kInset, 1);
}
