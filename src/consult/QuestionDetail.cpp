#include "consult/QuestionDetail.h"

#include "util/CommUtils.h"

#include <QJsonObject>

std::unique_ptr<QuestionDetail> QuestionDetail::initWithDictionary(const QJsonValue &dictionary)
{
    if (dictionary.isUndefined() || dictionary.isNull() || CommUtils::isEmptyString(dictionary))
        return nullptr;
    const QJsonObject d = dictionary.toObject();
    auto text = [&d](const char *key) { return CommUtils::stringValue(d.value(QLatin1String(key))); };
    auto integer = [&d](const char *key) { return CommUtils::intValue(d.value(QLatin1String(key))); };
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
