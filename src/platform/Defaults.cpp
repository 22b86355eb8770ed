/*
 * Keeps settings in two maps in one static store: registered (shipped) values, and stored values
 * read lazily from defaults.plist on first access. A lookup takes the stored value, then the
 * registered one, using each only if SettingRules accepts it for the key. Changes live in memory
 * until synchronize writes the stored map back.
 */
#include "platform/Defaults.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"
#include "platform/Plist.h"
#include "platform/SettingRules.h"

#include <QSet>

namespace {
struct Store
{
    QVariantMap registered;
    QVariantMap stored;
    bool loaded = false;
    // Keys whose unusable stored or registered value has been logged.
    QSet<QString> warnedStored;
    QSet<QString> warnedRegistered;
};

Store &store()
{
    static Store s;
    return s;
}

void ensureLoaded()
{
    Store &s = store();
    if (s.loaded)
        return;
    s.loaded = true;
    // A missing, unreadable or non-dictionary file leaves stored empty. loaded is already set, so
    // the file is not tried again.
    if (auto v = Plist::readFile(Defaults::filePath()); v && v->typeId() == QMetaType::QVariantMap)
        s.stored = v->toMap();
}

// Once per key until its value changes: the lookups happen at every call.
void warnUnusable(QSet<QString> &warned, const QString &key, const QVariant &value, const char *whose,
                  const char *instead)
{
    // A key is warned about only once; setValue, removeValue and registerDefaults clear the mark
    // for their keys.
    if (warned.contains(key))
        return;
    warned.insert(key);
    // An invalid value has no type name, so "nothing" is printed instead.
    qCWarning(lcFiles, "setting %s: the %s value (%s) is not usable; %s", qPrintable(key), whose,
              value.metaType().name() ? value.metaType().name() : "nothing", instead);
}
}

void Defaults::registerDefaults(const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        store().registered.insert(it.key(), it.value());
        // A newly registered value may be usable, so its warning is re-armed.
        store().warnedRegistered.remove(it.key());
    }
}

QVariant Defaults::value(const QString &key)
{
    ensureLoaded();
    Store &s = store();
    // A value that is not usable for its setting is passed over, as a
    // missing one is: the stored one for the shipped one, the shipped one
    // for the caller's default.
    auto it = s.stored.constFind(key);
    if (it != s.stored.cend()) {
        if (SettingRules::isUsable(key, *it))
            return *it;
        warnUnusable(s.warnedStored, key, *it, "stored", "the shipped one serves");
    }
    it = s.registered.constFind(key);
    if (it == s.registered.cend())
        return QVariant();
    if (SettingRules::isUsable(key, *it))
        return *it;
    warnUnusable(s.warnedRegistered, key, *it, "shipped", "the built-in default serves");
    return QVariant();
}

QString Defaults::string(const QString &key, const QString &fallback)
{
    const QVariant v = value(key);
    // An invalid value means neither map held a usable value for the key.
    if (!v.isValid())
        return fallback;
    return v.toString();
}

int Defaults::integer(const QString &key, int fallback)
{
    // When the value cannot be read as an integer, integerOf gives nothing and the fallback
    // serves.
    return SettingRules::integerOf(value(key)).value_or(fallback);
}

void Defaults::setValue(const QString &key, const QVariant &value)
{
    ensureLoaded();
    store().stored.insert(key, value);
    store().warnedStored.remove(key);
}

void Defaults::removeValue(const QString &key)
{
    ensureLoaded();
    store().stored.remove(key);
    store().warnedStored.remove(key);
}

bool Defaults::synchronize()
{
    ensureLoaded();
    // Only the stored map is written; registered values never reach the file. The result is
    // whatever writeFile reports.
    return Plist::writeFile(Defaults::filePath(), Plist::toXml(QVariant(store().stored)));
}

void Defaults::reset()
{
    // Both maps are cleared and loaded is false again, so the next access rereads the file and
    // shipped values must be registered again.
    store() = Store{};
}

QString Defaults::filePath()
{
    return AppPaths::preferencesDir() + QStringLiteral("/defaults.plist");
}
