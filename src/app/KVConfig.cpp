/*
 * Reads the enterprise settings from the defaults store, and loads a plist array of key/value
 * dictionaries into the defaults' registration domain.
 */
#include "app/KVConfig.h"

#include "platform/Defaults.h"
#include "platform/Plist.h"

#include <QJsonValue>
#include <QVariantMap>

namespace {
QString configString(const char *key)
{
    return Defaults::string(QString::fromLatin1(key));
}
}

int KVConfig::getVantaID()
{
    return Defaults::integer(QStringLiteral("VANTA_ID"));
}

QString KVConfig::getVantaName()
{
    return configString("VANTA_NAME");
}
QString KVConfig::getUmengKey()
{
    return configString("UMENG_KEY");
}
QString KVConfig::getUmengChannel()
{
    return configString("UMENG_CHANNEL");
}
QString KVConfig::getAdTouchID()
{
    return configString("ADTOUCH_ID");
}

int KVConfig::registerConfigFile(const QString &path)
{
    const std::optional<QVariant> root = Plist::readFile(path);
    // The root must be an array; a missing file or any other root registers nothing and returns 0.
    if (!root || root->typeId() != QMetaType::QVariantList)
        return 0;

    QVariantMap pairs;
    for (const QVariant &element : root->toList()) {
        // Elements that are not dictionaries, or lack either the key or the value entry, are
        // skipped without error.
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = element.toMap();
        const auto key = entry.constFind(QStringLiteral("key"));
        const auto value = entry.constFind(QStringLiteral("value"));
        if (key == entry.cend() || value == entry.cend())
            continue;
        pairs.insert(key->toString(), *value); // a later pair replaces an earlier one
    }
    // An array with no usable pair leaves the defaults untouched.
    if (pairs.isEmpty())
        return 0;
    Defaults::registerDefaults(pairs);
    Defaults::synchronize();
    // Counts distinct keys: three pairs of which two share a key return 2.
    return int(pairs.size());
}

QString KVConfig::vantaIdText()
{
    return QString::number(getVantaID());
}
