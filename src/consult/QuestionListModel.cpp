#include "consult/QuestionListModel.h"

#include "service/ResponseEnvelope.h"
#include "util/CommUtils.h"

#include <QJsonArray>
#include <QJsonObject>

QuestionListModel::QuestionListModel(QObject *parent)
    : PagedList(1, 1, kPageSize, parent)
{
}

std::optional<QuestionListModel::Page> QuestionListModel::readPage(const QJsonValue &root, Load)
{
    if (!CommUtils::hasEntries(root))
        return std::nullopt;
    const QJsonArray list = ResponseEnvelope(root).value().toObject().value(QLatin1String("list")).toArray();
    Page page;
    for (const QJsonValue &element : list) {
        if (std::unique_ptr<QuestionDetail> question = QuestionDetail::initWithDictionary(element))
            page.push_back(*question);
    }
    return page;
}
