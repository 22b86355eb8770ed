/*
 * Turns service responses into pages of answers for a paged list of ten per page. A refresh keeps
 * the whole question record in m_modela and uses its answer list as the page. A further page reads
 * the envelope value as an array of answers. roleNames and recordData expose each answer's fields
 * to views, and DisplayRole repeats the answer text.
 */
#include "consult/AnswerThreadModel.h"

#include "service/ResponseEnvelope.h"

#include <QJsonArray>

AnswerThreadModel::AnswerThreadModel(QObject *parent)
    : PagedList(1, 1, kPageSize, parent)
{
    setMoreAfterRefresh(MoreAfterRefresh::WhenFull);
}

std::optional<AnswerThreadModel::Page> AnswerThreadModel::readPage(const QJsonValue &root, Load load)
{
    // Only a body that does not parse (or is no object or array) leaves the
    // thread alone; an empty answer empties it.
    if (!root.isObject() && !root.isArray())
        return std::nullopt;
    const QJsonValue value = ResponseEnvelope(root).value();
    Page page;
    if (load == Load::Refresh) {
        // Replaced on each refresh. A null result leaves the page empty, so the thread is emptied
        // and modela() returns null.
        m_modela = QuestionInfoModel::initWithDictionary(value);
        if (m_modela)
            page.assign(m_modela->answerlist().cbegin(), m_modela->answerlist().cend());
        return page;
    }
    for (const QJsonValue &element : value.toArray()) {
        // Elements that are missing, JSON null or empty strings are skipped instead of becoming
        // blank answers.
        if (std::unique_ptr<AnswerDetail> answer = AnswerDetail::initWithDictionary(element))
            page.push_back(*answer);
    }
    return page;
}

QHash<int, QByteArray> AnswerThreadModel::roleNames() const
{
    return {
        {IdRole, "answerId"},
        {AnswerRole, "answer"},
        {AnswerNickRole, "answerNick"},
        {AnswerTimeRole, "answerTime"},
        {CommentTotalRole, "commentTotal"},
        {VoteTotalRole, "voteTotal"},
        {AcceptStateRole, "acceptState"},
    };
}

QVariant AnswerThreadModel::recordData(const AnswerDetail &record, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return record.answer();
    case IdRole: return record.answer_id();
    case AnswerRole: return record.answer();
    case AnswerNickRole: return record.answer_nick();
    case AnswerTimeRole: return record.answer_time();
    case CommentTotalRole: return record.comment_total();
    case VoteTotalRole: return record.vote_total();
    case AcceptStateRole: return record.accept_state();
    default: return QVariant();
    }
}
