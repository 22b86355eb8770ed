#pragma once

#include "consult/AnswerDetail.h"
#include "consult/QuestionInfoModel.h"
#include "service/PagedList.h"

#include <memory>

// A question's thread: a refresh reads the question with its first page of
// answers ("value" is the question), a further page ten answers by page
// number ("value" is the array). More pages are offered only after a first
// page of exactly ten answers.
class AnswerThreadModel : public PagedList<AnswerDetail>
{
public:
    // Qt::DisplayRole is the row's main text.
    enum Role {
        IdRole = Qt::UserRole + 1,
        AnswerRole,
        AnswerNickRole,
        AnswerTimeRole,
        CommentTotalRole,
        VoteTotalRole,
        AcceptStateRole,
    };

    QHash<int, QByteArray> roleNames() const override;

    static constexpr int kPageSize = 10;

    explicit AnswerThreadModel(QObject *parent = nullptr);

    // The question with its first page of answers; null until a thread came
    // (or when the service sent none).
    const QuestionInfoModel *modela() const { return m_modela.get(); }

protected:
    std::optional<Page> readPage(const QJsonValue &root, Load load) override;
    QVariant recordData(const AnswerDetail &record, int role) const override;

private:
    std::unique_ptr<QuestionInfoModel> m_modela;
};
