#pragma once

#include "consult/AnswerDetail.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>

// One question with the first page of its answers, as the thread shows it
// (the "value" of the question detail answer).
class QuestionInfoModel
{
public:
    QuestionInfoModel() = default;

    // No record for a missing value, JSON null or the empty string.
    static std::unique_ptr<QuestionInfoModel> initWithDictionary(const QJsonValue &dictionary);

    QString question_id() const { return m_question_id; }
    QString referer() const { return m_referer; }
    QString question() const { return m_question; }
    QString question_usernick() const { return m_question_usernick; }
    QString reply_total() const { return m_reply_total; }
    QString tags() const { return m_tags; }
    int accept_total() const { return m_accept_total; }
    QString question_time() const { return m_question_time; }
    int isedit() const { return m_isedit; }
    // In response order; empty when the key is absent or holds no array.
    const QList<AnswerDetail> &answerlist() const { return m_answerlist; }

    void setQuestion_id(const QString &value) { m_question_id = value; }
    void setReferer(const QString &value) { m_referer = value; }
    void setQuestion(const QString &value) { m_question = value; }
    void setQuestion_usernick(const QString &value) { m_question_usernick = value; }
    void setReply_total(const QString &value) { m_reply_total = value; }
    void setTags(const QString &value) { m_tags = value; }
    void setAccept_total(int value) { m_accept_total = value; }
    void setQuestion_time(const QString &value) { m_question_time = value; }
    void setIsedit(int value) { m_isedit = value; }
    void setAnswerlist(const QList<AnswerDetail> &value) { m_answerlist = value; }

private:
    QString m_question_id;
    QString m_referer;
    QString m_question;
    QString m_question_usernick;
    QString m_reply_total;
    QString m_tags;
    int m_accept_total = 0;
    QString m_question_time;
    int m_isedit = 0;
    QList<AnswerDetail> m_answerlist;
};
