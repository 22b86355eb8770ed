#include "consult/AnswerDetailCell.h"

#include "consult/AnswerDetail.h"
#include "consult/ConsultText.h"
#include "consult/ConsultTextView.h"
#include "consult/EditorBadge.h"
#include "util/CommUtils.h"
#include "widgets/Palette.h"
#include "widgets/WrappedText.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QtMath>

AnswerDetailCell::AnswerDetailCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AnswerDetailCell"));
    m_nameLabel = ConsultText::label(this, QStringLiteral("AnswerNick"), kNameFontPx, Palette::kBrand);
    m_editImage = new QLabel(this);
    m_editImage->setObjectName(QStringLiteral("EditorBadge"));
    m_editImage->setPixmap(EditorBadge::pixmap(devicePixelRatioF()));
    m_editImage->hide();
    m_answerLabel = new ConsultTextView(this, kTextFontPx, Palette::kPrimaryText);
    m_answerLabel->setObjectName(QStringLiteral("answerLabel"));
    m_referLabel = ConsultText::label(this, QStringLiteral("SecondaryText"), kFooterFontPx, Palette::kSecondaryText);
    m_timeLabel = ConsultText::label(this, QStringLiteral("SecondaryText"), kFooterFontPx, Palette::kSecondaryText);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("Hairline"));
}

AnswerDetailCell::~AnswerDetailCell() = default;

int AnswerDetailCell::textHeight(const QString &answer)
{
    return int(std::ceil(WrappedText::height(answer, CommUtils::systemFont(kTextFontPx), kTextWidth)));
}

int AnswerDetailCell::rowHeight(const AnswerDetail *model)
{
    return (model ? textHeight(model->answer()) : 0) + kRowExtra;
}

void AnswerDetailCell::setContentData(const AnswerDetail *model)
{
    const AnswerDetail empty;
    const AnswerDetail &m = model ? *model : empty;
    m_name = ConsultText::shown(m.answer_nick());
    m_editImage->setVisible(m.isedit() == 1);
    m_answerLabel->setText(ConsultText::shown(m.answer()));
    m_refer = QStringLiteral("来自%1").arg(ConsultText::shown(m.referer()));
    m_timeLabel->setText(CommUtils::intervalSinceNow(m.answer_time()));
    layoutRow();
}

void AnswerDetailCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void AnswerDetailCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

void AnswerDetailCell::layoutRow()
{
    const int w = width();
    const int right = kTextLeft + kTextWidth;
    const bool badge = m_editImage->isVisibleTo(this);
    const int badgeSpace = badge ? kBadgeGap + EditorBadge::kSide : 0;
    const int nameRoom = qMax(0, right - kTextLeft - badgeSpace);
    const int nameWidth = qMin(int(std::ceil(CommUtils::autoSizeString(m_name, m_nameLabel->font()))), nameRoom);
    m_nameLabel->setGeometry(kTextLeft, kNameTop, nameWidth, kNameHeight);
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideRight, nameWidth));
    if (badge)
        m_editImage->setGeometry(kTextLeft + nameWidth + kBadgeGap, kNameTop + (kNameHeight - EditorBadge::kSide) / 2,
                                 EditorBadge::kSide, EditorBadge::kSide);

    const int textHeight = AnswerDetailCell::textHeight(m_answerLabel->text());
    m_answerLabel->setGeometry(kTextLeft, kTextTop, kTextWidth, textHeight);

    const int footerTop = kTextTop + textHeight + kFooterGap;
    const int timeWidth = m_timeLabel->fontMetrics().horizontalAdvance(m_timeLabel->text());
    m_timeLabel->setGeometry(right - timeWidth, footerTop, timeWidth, kFooterHeight);
    const int referWidth = qMax(0, right - timeWidth - kInset - kTextLeft);
    m_referLabel->setGeometry(kTextLeft, footerTop, referWidth, kFooterHeight);
    m_referLabel->setText(m_referLabel->fontMetrics().elidedText(m_refer, Qt::ElideRight, referWidth));
    m_divider->setGeometry(kTextLeft, height() - 1, w - kTextLeft, 1);
}
