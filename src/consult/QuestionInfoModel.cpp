/*
 * Builds a question with its answers from one JSON value: the scalar keys go through the shared
 * JSON helpers, and each element of "answerlist" becomes an AnswerDetail, in order.
 */
#include "consult/QuestionInfoModel.h"

#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

std::unique_ptr<QuestionInfoModel> QuestionInfoModel::initWithDictionary(const QJsonValue &dictionary)
{
    if (dictionary.isUndefined() || dictionary.isNull() || JsonValues::isEmptyString(dictionary))
        return nullptr;
    const QJsonObject d = dictionary.toObject();
    auto text = [&d](const char *key) { return JsonValues::stringValue(d.value(QLatin1String(key))); };
    auto integer = [&d](const char *key) { return JsonValues::intValue(d.value(QLatin1String(key))); };
    auto m = std::make_unique<QuestionInfoModel>();
    m->m_question_id = text("question_id");
    m->m_referer = text("referer");
    m->m_question = text("question");
    m->m_question_usernick = text("question_usernick");
    m->m_reply_total = text("reply_total");
    m->m_tags = text("tags");
    m->m_accept_total = integer("accept_total");
    m->m_question_time = text("question_time");
    m->m_isedit = integer("isedit");
    // toArray gives an empty array for a missing or non-array value, so the list stays empty and
    // the loop does not run.
    const QJsonArray answers = d.value(QLatin1String("answerlist")).toArray();
    // Sized once for the answer count before appending.
    m->m_answerlist.reserve(answers.size());
    for (const QJsonValue &element : answers)
        m->m_answerlist.append(AnswerDetail::fromValue(element));
    return m;
}
