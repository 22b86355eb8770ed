#include "consult/AnswerQuestionCell.h"

#include "consult/ConsultText.h"
#include "consult/ConsultTextView.h"
#include "consult/EditorBadge.h"
#include "consult/QuestionInfoModel.h"
#include "util/CommUtils.h"
#include "widgets/Palette.h"
#include "widgets/WrappedText.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtMath>

namespace {

// Drawn by the row itself: the row takes no mouse input, the thread hit-tests
// the button's rectangle.
class ReplyButton : public QPushButton
{
public:
    explicit ReplyButton(QWidget *parent)
        : QPushButton(QStringLiteral("写回复"), parent)
    {
        setObjectName(QStringLiteral("answerButton"));
        setFocusPolicy(Qt::NoFocus);
        setFont(CommUtils::systemFont(AnswerQuestionCell::kButtonFontPx));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Palette::kBrand, 1));
        p.setBrush(isDown() ? QColor(0xE3, 0xEB, 0xF6) : QColor(Qt::white));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setFont(font());
        p.setPen(Palette::kBrand);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

AnswerQuestionCell::AnswerQuestionCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AnswerQuestionCell"));
    m_nameLabel = ConsultText::label(this, QStringLiteral("QuestionNick"), kTextFontPx, Palette::kBrand);
    m_editImage = new QLabel(this);
    m_editImage->setObjectName(QStringLiteral("EditorBadge"));
    m_editImage->setPixmap(EditorBadge::pixmap(devicePixelRatioF()));
    m_editImage->hide();
    m_questionLabel = new ConsultTextView(this, kTextFontPx, Palette::kPrimaryText);
    m_questionLabel->setObjectName(QStringLiteral("questionLabel"));
    m_referLabel = ConsultText::label(this, QStringLiteral("SecondaryText"), kFooterFontPx, Palette::kSecondaryText);
    m_timeLabel = ConsultText::label(this, QStringLiteral("SecondaryText"), kFooterFontPx, Palette::kSecondaryText);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_answerButton = new ReplyButton(this);
    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("Hairline"));
}

AnswerQuestionCell::~AnswerQuestionCell() = default;

int AnswerQuestionCell::textHeight(const QString &question)
{
    return int(std::ceil(WrappedText::height(question, CommUtils::systemFont(kTextFontPx), kTextWidth)));
}

int AnswerQuestionCell::rowHeight(const QuestionInfoModel *model)
{
    return (model ? textHeight(model->question()) : 0) + kRowExtra;
}

QRect AnswerQuestionCell::answerButtonRect()
{
    return QRect(kTextLeft + kTextWidth - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);
}

void AnswerQuestionCell::setContentData(const QuestionInfoModel *model)
{
    const QuestionInfoModel empty;
    const QuestionInfoModel &m = model ? *model : empty;
    m_name = ConsultText::shown(m.question_usernick());
    m_editImage->setVisible(m.isedit() == 1);
    m_questionLabel->setText(ConsultText::shown(m.question()));
    const QString referer = ConsultText::shown(m.referer());
    m_refer = referer.isEmpty() ? QString() : QStringLiteral("来自%1").arg(referer);
    m_timeLabel->setText(CommUtils::isEmpty(m.question_time()) ? QString()
                                                                : CommUtils::intervalSinceNow(m.question_time()));
    layoutRow();
}

void AnswerQuestionCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void AnswerQuestionCell::paintEvent(QPaintEvent *)
{
    // The question stands apart from its answers on a light grey ground.
    QPainter p(this);
    p.fillRect(rect(), Palette::kPaneGrey);
}

void AnswerQuestionCell::layoutRow()
{
    const int w = width();
    const QRect button = answerButtonRect();
    m_answerButton->setGeometry(button);

    const bool badge = m_editImage->isVisibleTo(this);
    const int badgeSpace = badge ? kBadgeGap + EditorBadge::kSide : 0;
    const int nameRoom = qMax(0, button.left() - kTextLeft - badgeSpace - kInset);
    const int nameWidth = qMin(int(std::ceil(CommUtils::autoSizeString(m_name, m_nameLabel->font()))), nameRoom);
    m_nameLabel->setGeometry(kTextLeft, kNameTop, nameWidth, kNameHeight);
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideRight, nameWidth));
    if (badge)
        m_editImage->setGeometry(kTextLeft + nameWidth + kBadgeGap, kNameTop + (kNameHeight - EditorBadge::kSide) / 2,
                                 EditorBadge::kSide, EditorBadge::kSide);

    const int textHeight = AnswerQuestionCell::textHeight(m_questionLabel->text());
    m_questionLabel->setGeometry(kTextLeft, kTextTop, kTextWidth, textHeight);

    const int footerTop = kTextTop + textHeight + kFooterGap;
    const int timeWidth = m_timeLabel->fontMetrics().horizontalAdvance(m_timeLabel->text());
    const int right = kTextLeft + kTextWidth;
    m_timeLabel->setGeometry(right - timeWidth, footerTop, timeWidth, kFooterHeight);
    const int referWidth = qMax(0, right - timeWidth - kInset - kTextLeft);
    m_referLabel->setGeometry(kTextLeft, footerTop, referWidth, kFooterHeight);
    m_referLabel->setText(m_referLabel->fontMetrics().elidedText(m_refer, Qt::ElideRight, referWidth));
    m_divider->setGeometry(0, height() - 1, w, 1);
}
