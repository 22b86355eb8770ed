/*
 * Builds the question row that heads a thread: a grey-backed entry laid out through
 * ThreadEntryCell, plus a self-painted reply button at a fixed spot set by answerButtonRect. The
 * height is the question text's height plus kRowExtra (64), and setContentData cleans each field
 * before passing it on.
 */
#include "consult/AnswerQuestionCell.h"

#include "consult/ConsultText.h"
#include "consult/QuestionInfoModel.h"
#include "service/CommUtils.h"
#include "widgets/Palette.h"

#include <QPainter>
#include <QPushButton>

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
        // Only while the button is held down does the fill turn light blue; the border and label
        // keep the brand colour.
        p.setBrush(isDown() ? QColor(0xE3, 0xEB, 0xF6) : QColor(Qt::white));
        // The half-pixel inset keeps the antialiased one-pixel border inside the widget, so it is
        // not cut off at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setFont(font());
        p.setPen(Palette::kBrand);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

AnswerQuestionCell::AnswerQuestionCell(QWidget *parent)
    : ThreadEntryCell(QStringLiteral("AnswerQuestionCell"), QStringLiteral("QuestionNick"), kTextFontPx,
                      QStringLiteral("questionLabel"), parent)
{
    m_answerButton = new ReplyButton(this);
    // The rectangle is built from constants only, so the button sits in the same place whatever
    // the row's width.
    m_answerButton->setGeometry(answerButtonRect());
}

AnswerQuestionCell::~AnswerQuestionCell() = default;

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
    const QString referer = ConsultText::shown(m.referer());
    // Unlike an answer row, a missing source or time leaves that footer part empty, with no bare
    // "来自" prefix and no computed interval.
    setEntry(ConsultText::shown(m.question_usernick()), m.isedit() == 1, ConsultText::shown(m.question()),
             referer.isEmpty() ? QString() : QStringLiteral("来自%1").arg(referer),
             CommUtils::isEmpty(m.question_time()) ? QString() : CommUtils::intervalSinceNow(m.question_time()));
}

ThreadEntryCell::Geometry AnswerQuestionCell::entryGeometry() const
{
    return {kTextTop, kFooterGap, answerButtonRect().left() - kInset, 0};
}

void AnswerQuestionCell::paintEvent(QPaintEvent *)
{
    // The question stands apart from its answers on a light grey ground.
    QPainter p(this);
    p.fillRect(rect(), Palette::kPaneGrey);
}
