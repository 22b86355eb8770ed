/*
 * Keeps a flat list of observer entries, each tied by a QPointer to its observer and carrying a
 * unique id, and calls the matching callbacks in the order they were added. An observer's first
 * registration hooks its destroyed signal, which removes all of its entries along with any whose
 * observer is already gone.
 */
#include "platform/NotificationCenter.h"

NotificationCenter &NotificationCenter::instance()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const QString &name, QObject *object)
{
    // Observers may add or remove observers while being called: walk a copy
    // and skip entries removed meanwhile.
    QList<quint64> ids;
    for (const Entry &e : std::as_const(m_entries))
        if (e.name == name)
            ids << e.id;
    for (quint64 id : ids) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry &e) { return e.id == id; });
        if (it == m_entries.end() || !it->observer)
            continue;
        // The callback is copied before the call, since the call may remove its own entry and free
        // the stored function.
        Callback cb = it->callback;
        cb(object);
    }
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Callback callback)
{
    if (!observer)
        return;
    const bool known = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                   [observer](const Entry &e) { return e.observer == observer; });
    m_entries.append({observer, name, std::move(callback), m_nextId++});
    if (!known)
        connect(observer, &QObject::destroyed, this, [this, observer] { removeObserver(observer); });
}

void NotificationCenter::removeObserver(QObject *observer)
{
    // Also sweeps out entries whose observer is already null.
    m_entries.removeIf([observer](const Entry &e) { return e.observer == observer || e.observer.isNull(); });
}

void NotificationCenter::removeObserver(QObject *observer, const QString &name)
{
    m_entries.removeIf([&](const Entry &e) { return e.observer == observer && e.name == name; });
}

int NotificationCenter::observerCount(const QString &name) const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [&](const Entry &e) { return e.name == name && e.observer; }));
}
