#pragma once

#include "consult/QuestionDetail.h"
#include "service/PagedList.h"

// The questions put to the enterprise, ten a page by page number from 1,
// read from "value" -> "list".
class QuestionListModel : public PagedList<QuestionDetail>
{
public:
    static constexpr int kPageSize = 10;

    explicit QuestionListModel(QObject *parent = nullptr);

protected:
    std::optional<Page> readPage(const QJsonValue &root, Load load) override;
};
