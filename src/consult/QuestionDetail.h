#pragma once

#include <QJsonValue>
#include <QString>
#include <memory>

// One question of the question list. Texts are kept as the service sends
// them (null when the key is absent); the two integer fields read the text's
// integer value.
class QuestionDetail
{
public:
    QuestionDetail() = default;

    // No record for a missing value, JSON null or the empty string (the
    // service's way of sending "no object"). Anything else gives a record;
    // a value that is not an object gives one with empty fields.
    static std::unique_ptr<QuestionDetail> initWithDictionary(const QJsonValue &dictionary);

    QString Id() const { return m_Id; }
    QString question() const { return m_question; }
    QString usernick() const { return m_usernick; }
    QString question_time() const { return m_question_time; }
    QString reply_total() const { return m_reply_total; }
    int accept_total() const { return m_accept_total; }
    QString tags() const { return m_tags; }
    int isedit() const { return m_isedit; }
    QString referer() const { return m_referer; }

    void setId(const QString &value) { m_Id = value; }
    void setQuestion(const QString &value) { m_question = value; }
    void setUsernick(const QString &value) { m_usernick = value; }
    void setQuestion_time(const QString &value) { m_question_time = value; }
    void setReply_total(const QString &value) { m_reply_total = value; }
    void setAccept_total(int value) { m_accept_total = value; }
    void setTags(const QString &value) { m_tags = value; }
    void setIsedit(int value) { m_isedit = value; }
    void setReferer(const QString &value) { m_referer = value; }

private:
    QString m_Id;
    QString m_question;
    QString m_usernick;
    QString m_question_time;
    QString m_reply_total;
    int m_accept_total = 0;
    QString m_tags;
    int m_isedit = 0;
    QString m_referer;
};
