#pragma once

#include <QJsonValue>
#include <QString>
#include <memory>

// One answer of a question's thread. Texts are kept as the service sends them
// (null when the key is absent); the integer fields read the text's integer
// value.
class AnswerDetail
{
public:
    AnswerDetail() = default;

    // No record for a missing value, JSON null or the empty string.
    static std::unique_ptr<AnswerDetail> initWithDictionary(const QJsonValue &dictionary);
    // Always a record: filled field by field, so a value that is not an
    // object gives an answer with empty fields (how a thread's answer list
    // is read).
    static AnswerDetail fromValue(const QJsonValue &value);

    QString answer_id() const { return m_answer_id; }
    QString answer_nick() const { return m_answer_nick; }
    QString answer_time() const { return m_answer_time; }
    QString answer() const { return m_answer; }
    QString comment_total() const { return m_comment_total; }
    QString vote_total() const { return m_vote_total; }
    int accept_state() const { return m_accept_state; }
    QString referer() const { return m_referer; }
    int isedit() const { return m_isedit; }

    void setAnswer_id(const QString &value) { m_answer_id = value; }
    void setAnswer_nick(const QString &value) { m_answer_nick = value; }
    void setAnswer_time(const QString &value) { m_answer_time = value; }
    void setAnswer(const QString &value) { m_answer = value; }
    void setComment_total(const QString &value) { m_comment_total = value; }
    void setVote_total(const QString &value) { m_vote_total = value; }
    void setAccept_state(int value) { m_accept_state = value; }
    void setReferer(const QString &value) { m_referer = value; }
    void setIsedit(int value) { m_isedit = value; }

private:
    QString m_answer_id;
    QString m_answer_nick;
    QString m_answer_time;
    QString m_answer;
    QString m_comment_total;
    QString m_vote_total;
    int m_accept_state = 0;
    QString m_referer;
    int m_isedit = 0;
};
