/*
 * Builds an AnswerDetail from a JSON value: initWithDictionary returns null for undefined, null or
 * empty-string input, and otherwise fromValue reads each key through JsonValues converters.
 */
#include "consult/AnswerDetail.h"

#include "service/JsonValues.h"

#include <QJsonObject>

std::unique_ptr<AnswerDetail> AnswerDetail::initWithDictionary(const QJsonValue &dictionary)
{
    // Any other value, even a non-object, gives a detail.
    if (dictionary.isUndefined() || dictionary.isNull() || JsonValues::isEmptyString(dictionary))
        return nullptr;
    return std::make_unique<AnswerDetail>(fromValue(dictionary));
}

AnswerDetail AnswerDetail::fromValue(const QJsonValue &value)
{
    // A value that is not an object reads as an empty object, so every field takes the converters'
    // result for a missing key.
    const QJsonObject d = value.toObject();
    auto text = [&d](const char *key) { return JsonValues::stringValue(d.value(QLatin1String(key))); };
    auto integer = [&d](const char *key) { return JsonValues::intValue(d.value(QLatin1String(key))); };
    AnswerDetail a;
    a.m_answer_id = text("answer_id");
    a.m_answer_nick = text("answer_nick");
    a.m_answer_time = text("answer_time");
    a.m_answer = text("answer");
    a.m_comment_total = text("comment_total");
    a.m_vote_total = text("vote_total");
    a.m_accept_state = integer("accept_state");
    a.m_referer = text("referer");
    a.m_isedit = integer("isedit");
    return a;
}
