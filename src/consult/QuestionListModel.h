#pragma once

#include "consult/QuestionDetail.h"
#include "service/PagedList.h"

// The questions put to the enterprise, ten a page by page number from 1,
// read from "value" -> "list".
class QuestionListModel : public PagedList<QuestionDetail>
{
public:
    // Qt::DisplayRole is the row's main text.
    enum Role {
        IdRole = Qt::UserRole + 1,
        QuestionRole,
        UserNickRole,
        QuestionTimeRole,
        ReplyTotalRole,
        AcceptTotalRole,
        TagsRole,
    };

    QHash<int, QByteArray> roleNames() const override;

    static constexpr int kPageSize = 10;

    explicit QuestionListModel(QObject *parent = nullptr);

protected:
    std::optional<Page> readPage(const QJsonValue &root, Load load) override;
    QVariant recordData(const QuestionDetail &record, int role) const override;
};
