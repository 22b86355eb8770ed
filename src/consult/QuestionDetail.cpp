/*
 * Builds one question record from a JSON value, reading each known key through the shared JSON
 * helpers into text or integer fields.
 */
#include "consult/QuestionDetail.h"

#include "service/JsonValues.h"

#include <QJsonObject>

std::unique_ptr<QuestionDetail> QuestionDetail::initWithDictionary(const QJsonValue &dictionary)
{
    if (dictionary.isUndefined() || dictionary.isNull() || JsonValues::isEmptyString(dictionary))
        return nullptr;
    // A value that is not an object becomes an empty object here, so each lookup below finds an
    // absent value instead of failing.
    const QJsonObject d = dictionary.toObject();
    auto text = [&d](const char *key) { return JsonValues::stringValue(d.value(QLatin1String(key))); };
    auto integer = [&d](const char *key) { return JsonValues::intValue(d.value(QLatin1String(key))); };
    auto m = std::make_unique<QuestionDetail>();
    m->m_Id = text("id");
    m->m_question = text("question");
    m->m_usernick = text("usernick");
    m->m_question_time = text("question_time");
    m->m_reply_total = text("reply_total");
    m->m_accept_total = integer("accept_total");
    m->m_tags = text("tags");
    m->m_isedit = integer("isedit");
    m->m_referer = text("referer");
    return m;
}
