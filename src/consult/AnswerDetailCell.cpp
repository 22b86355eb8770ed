/*
 * Fills and sizes the answer rows of a thread on a white ground. The height is the answer text's
 * height plus kRowExtra, and setContentData passes the cleaned-up nick, editor flag, answer,
 * source line and relative time to ThreadEntryCell's setEntry, with entryGeometry giving this
 * row's offsets.
 */
#include "consult/AnswerDetailCell.h"

#include "consult/AnswerDetail.h"
#include "consult/ConsultText.h"
#include "util/DateText.h"

#include <QPainter>

AnswerDetailCell::AnswerDetailCell(QWidget *parent)
    : ThreadEntryCell(QStringLiteral("AnswerDetailCell"), QStringLiteral("AnswerNick"), kNameFontPx,
                      QStringLiteral("answerLabel"), parent)
{
}

AnswerDetailCell::~AnswerDetailCell() = default;

int AnswerDetailCell::rowHeight(const AnswerDetail *model)
{
    // A null model gives just kRowExtra, 70.
    return (model ? textHeight(model->answer()) : 0) + kRowExtra;
}

void AnswerDetailCell::setContentData(const AnswerDetail *model)
{
    const AnswerDetail empty;
    // A null model is shown as a default-constructed answer, so every field reads empty instead of
    // dereferencing null.
    const AnswerDetail &m = model ? *model : empty;
    setEntry(ConsultText::shown(m.answer_nick()), m.isedit() == 1, ConsultText::shown(m.answer()),
             QStringLiteral("来自%1").arg(ConsultText::shown(m.referer())),
             DateText::intervalSinceNow(m.answer_time()));
}

ThreadEntryCell::Geometry AnswerDetailCell::entryGeometry() const
{
    return {kTextTop, kFooterGap, kTextLeft + kTextWidth, kTextLeft};
}

void AnswerDetailCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}
