/*
 * One row of the question list. setContentData copies a question into the labels, and layoutRow
 * places them whenever the content or the size changes. rowHeight uses the same textHeight
 * measurement that the summary is laid out with, so each row is sized for exactly its question's
 * lines plus 68.
 */
#include "consult/VTQuestionCell.h"

#include "consult/ConsultText.h"
#include "consult/EditorBadge.h"
#include "consult/QuestionDetail.h"
#include "service/CommUtils.h"
#include "widgets/Palette.h"
#include "widgets/WrappedText.h"
#include "widgets/WrappedTextView.h"

#include <QFrame>
#include <QLabel>
#include <QtMath>

VTQuestionCell::VTQuestionCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VTQuestionCell"));
    // Auto-fill with a white Window colour gives the row an opaque white background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_nameLabel = ConsultText::label(this, QStringLiteral("QuestionNick"), kTextFontPx, Palette::kBrand);
    m_editImage = new QLabel(this);
    m_editImage->setObjectName(QStringLiteral("EditorBadge"));
    m_editImage->setPixmap(EditorBadge::pixmap(devicePixelRatioF()));
    m_editImage->hide();
    m_timeLabel = ConsultText::label(this, QStringLiteral("SecondaryText"), kTimeFontPx, Palette::kSecondaryText);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_summaryLabel = new WrappedTextView(kTextFontPx, Palette::kPrimaryText, this);
    m_summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    m_referLabel = ConsultText::label(this, QStringLiteral("SecondaryText"), kInfoFontPx, Palette::kSecondaryText);
    m_answerLabel = ConsultText::label(this, QStringLiteral("SecondaryText"), kInfoFontPx, Palette::kSecondaryText);
    m_answerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("Hairline"));
}

VTQuestionCell::~VTQuestionCell() = default;

int VTQuestionCell::textHeight(const QString &question)
{
    return int(std::ceil(WrappedText::height(question, CommUtils::systemFont(kTextFontPx), kSummaryWidth)));
}

int VTQuestionCell::rowHeight(const QuestionDetail *model)
{
    // A null record counts as empty text; e.g. a question measuring 34.2 is rounded up to 35,
    // giving 103.
    return (model ? textHeight(model->question()) : 0) + kRowExtra;
}

void VTQuestionCell::setContentData(const QuestionDetail *model)
{
    // A null record is shown through a default record, so every label is still set.
    const QuestionDetail empty;
    const QuestionDetail &m = model ? *model : empty;
    m_name = ConsultText::shown(m.usernick());
    // Only an isedit of exactly 1 shows the badge.
    m_editImage->setVisible(m.isedit() == 1);
    m_timeLabel->setText(CommUtils::intervalSinceNow(m.question_time()));
    m_summaryLabel->setText(ConsultText::shown(m.question()));
    m_refer = QStringLiteral("来自%1").arg(ConsultText::shown(m.referer()));
    m_answerLabel->setText(QStringLiteral("回复(%1)").arg(ConsultText::shown(m.reply_total())));
    layoutRow();
}

QWidget *VTQuestionCell::summaryLabel() const
{
    return m_summaryLabel;
}

QString VTQuestionCell::summaryText() const
{
    return m_summaryLabel->text();
}

void VTQuestionCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void VTQuestionCell::layoutRow()
{
    const int w = width();
    const int right = w - kInset;
    // The time is placed first and capped at half the inner width, so a long time cannot starve
    // the name; e.g. width 320 caps it at (310 − 10) / 2 = 150.
    const int timeWidth = qMin(m_timeLabel->fontMetrics().horizontalAdvance(m_timeLabel->text()), (right - kInset) / 2);
    m_timeLabel->setGeometry(right - timeWidth, kNameTop, timeWidth, kNameHeight);

    const bool badge = m_editImage->isVisibleTo(this);
    const int badgeSpace = badge ? kBadgeGap + EditorBadge::kSide : 0;
    // The name gets what is left after the time, the badge and two insets; e.g. width 320, a time
    // 60 wide and the badge shown give 310 − 60 − 10 − 26 − 10 = 204.
    const int nameRoom = qMax(0, right - timeWidth - kInset - badgeSpace - kInset);
    // Uses the name's natural width when it fits, so the badge sits right after the name and not
    // at the edge of its room.
    const int nameWidth = qMin(int(std::ceil(CommUtils::autoSizeString(m_name, m_nameLabel->font()))), nameRoom);
    m_nameLabel->setGeometry(kInset, kNameTop, nameWidth, kNameHeight);
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideRight, nameWidth));
    if (badge)
        m_editImage->setGeometry(kInset + nameWidth + kBadgeGap, kNameTop + (kNameHeight - EditorBadge::kSide) / 2,
                                 EditorBadge::kSide, EditorBadge::kSide);

    const int textHeight = VTQuestionCell::textHeight(m_summaryLabel->text());
    m_summaryLabel->setGeometry(kInset, kSummaryTop, kSummaryWidth, textHeight);

    const int infoTop = kSummaryTop + textHeight + kInfoGap;
    // The info line splits the inner width in halves: the origin, elided, on the left and the
    // right-aligned reply count on the right.
    const int half = (right - kInset) / 2;
    m_referLabel->setGeometry(kInset, infoTop, half, kInfoHeight);
    m_referLabel->setText(m_referLabel->fontMetrics().elidedText(m_refer, Qt::ElideRight, half));
    m_answerLabel->setGeometry(kInset + half, infoTop, right - kInset - half, kInfoHeight);
    m_divider->setGeometry(0, height() - 1, w, 1);
}
