#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// Named notifications, delivered synchronously on the main thread. An observer
// is forgotten when it is destroyed, so no callback reaches a dead object.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(QObject *object)>;

    static NotificationCenter &instance();

    void post(const QString &name, QObject *object = nullptr);
    void addObserver(QObject *observer, const QString &name, Callback callback);
    void removeObserver(QObject *observer);
    void removeObserver(QObject *observer, const QString &name);
    int observerCount(const QString &name) const;

private:
    struct Entry
    {
        QPointer<QObject> observer;
        QString name;
        Callback callback;
        quint64 id;
    };
    QList<Entry> m_entries;
    quint64 m_nextId = 1;
};
