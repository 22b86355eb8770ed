/*
 * Feeds the question list to views. Pages arrive through the PagedList base, readPage turns each
 * response into question records, and recordData answers role queries for one record, with
 * roleNames exposing the named roles.
 */
#include "consult/QuestionListModel.h"
#include "consult/ConsultText.h"
#include "service/CommUtils.h"

#include "service/ResponseEnvelope.h"
#include "service/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

QuestionListModel::QuestionListModel(QObject *parent)
    : PagedList(1, 1, kPageSize, parent)
{
}

std::optional<QuestionListModel::Page> QuestionListModel::readPage(const QJsonValue &root, Load)
{
    // A root without entries yields no page (nullopt), which differs from the empty page returned
    // when "list" is absent or no element gives a record.
    if (!JsonValues::hasEntries(root))
        return std::nullopt;
    const QJsonArray list = ResponseEnvelope(root).value().toObject().value(QLatin1String("list")).toArray();
    Page page;
    for (const QJsonValue &element : list) {
        // Elements that give no record (missing, null or the empty string) are skipped, so a page
        // can hold fewer than ten records.
        if (std::unique_ptr<QuestionDetail> question = QuestionDetail::initWithDictionary(element))
            page.push_back(*question);
    }
    return page;
}

QHash<int, QByteArray> QuestionListModel::roleNames() const
{
    return {
        {IdRole, "questionId"},
        {QuestionRole, "question"},
        {UserNickRole, "userNick"},
        {QuestionTimeRole, "questionTime"},
        {ReplyTotalRole, "replyTotal"},
        {AcceptTotalRole, "acceptTotal"},
        {TagsRole, "tags"},
    };
}

QVariant QuestionListModel::recordData(const QuestionDetail &record, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return record.question();
    case IdRole: return record.Id();
    case QuestionRole: return record.question();
    case UserNickRole: return record.usernick();
    case QuestionTimeRole: return record.question_time();
    case ReplyTotalRole: return record.reply_total();
    case AcceptTotalRole: return record.accept_total();
    case TagsRole: return record.tags();
    // What the row shows, as one sentence for screen readers.
    case Qt::AccessibleTextRole:
        // Joins the shown question, nickname, relative time and reply count with a full-width
        // comma into one spoken line.
        return QStringList{ConsultText::shown(record.question()), ConsultText::shown(record.usernick()),
                           CommUtils::intervalSinceNow(record.question_time()),
                           QStringLiteral("回复(%1)").arg(ConsultText::shown(record.reply_total()))}
            .join(QStringLiteral("，"));
    default: return QVariant();
    }
}
