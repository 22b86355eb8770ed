#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

// Property lists through libplist. Dictionaries read as QVariantMap; writing
// takes an ordered list of pairs so the file keeps the order it was given.
class Plist
{
public:
    using OrderedDict = QList<QPair<QString, QVariant>>;

    // XML or binary; nothing when the file is missing or not a property list.
    static std::optional<QVariant> readFile(const QString &path);
    static std::optional<QVariant> fromData(const QByteArray &data);

    static QByteArray toXml(const QVariant &value);
    static QByteArray toXml(const OrderedDict &dict);

    // Atomic write (temporary file, then rename); a file that already holds
    // these bytes is left as it is. owner-only: 0600.
    static bool writeFile(const QString &path, const QByteArray &xml, bool ownerOnly = false);
    // A process ended between the start and the commit of writeFile leaves
    // its temporary copy beside the file for good, where the platform names
    // it (the file's name, a dot and six letters or digits). Removes the
    // regular files of exactly that name; nothing else. Only while no write
    // of that file is under way (main thread). Returns how many went.
    static int removeStaleTemporaries(const QString &path);
};
