#include "platform/Defaults.h"

#include "platform/AppPaths.h"
#include "platform/Plist.h"

namespace {
struct Store
{
    QVariantMap registered;
    QVariantMap stored;
    bool loaded = false;
};

Store &store()
{
    static Store s;
    return s;
}

QString storePath()
{
    return AppPaths::preferencesDir() + QStringLiteral("/defaults.plist");
}

void ensureLoaded()
{
    Store &s = store();
    if (s.loaded)
        return;
    s.loaded = true;
    if (auto v = Plist::readFile(storePath()); v && v->typeId() == QMetaType::QVariantMap)
        s.stored = v->toMap();
}
}

void Defaults::registerDefaults(const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        store().registered.insert(it.key(), it.value());
}

QVariant Defaults::value(const QString &key)
{
    ensureLoaded();
    const Store &s = store();
    auto it = s.stored.constFind(key);
    if (it != s.stored.cend())
        return *it;
    return s.registered.value(key);
}

QString Defaults::string(const QString &key, const QString &fallback)
{
    const QVariant v = value(key);
    if (!v.isValid())
        return fallback;
    return v.toString();
}

int Defaults::integer(const QString &key, int fallback)
{
    const QVariant v = value(key);
    if (!v.isValid())
        return fallback;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

void Defaults::setValue(const QString &key, const QVariant &value)
{
    ensureLoaded();
    store().stored.insert(key, value);
}

void Defaults::removeValue(const QString &key)
{
    ensureLoaded();
    store().stored.remove(key);
}

bool Defaults::synchronize()
{
    ensureLoaded();
    return Plist::writeFile(storePath(), Plist::toXml(QVariant(store().stored)));
}

void Defaults::reset()
{
    store() = Store{};
}
