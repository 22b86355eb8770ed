#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class MessageView;

// Records every text the notice view shows. With durations scaled to zero a
// notice hides on the next turn of the event loop, so "is it on screen now"
// cannot be asked reliably; "has it been shown" can.
class NoticeProbe : public QObject
{
public:
    explicit NoticeProbe(MessageView *notice = nullptr);
    void watch(MessageView *notice);

    // Shown since the probe started watching (or since clear()), or showing now.
    bool shown(const QString &text) const;
    // The texts shown, in order.
    QStringList texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // As a QObject: while the notice is being destroyed it is no MessageView any more.
    QPointer<QObject> m_notice;
    MessageView *notice() const;
    QStringList m_texts;
};
