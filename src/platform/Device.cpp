/*
 * Answers the device model and a lasting identifier. A configured setting wins; otherwise the
 * identifier is read from a file in the preferences folder, or created once and written there.
 */
#include "platform/Device.h"

#include "platform/AppPaths.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QSaveFile>
#include <QUuid>

QString Device::model()
{
    return Defaults::string(QStringLiteral("DEVICE_MODEL"), QStringLiteral("iPhone"));
}

QString Device::uniqueIdentifier()
{
    const QString configured = Defaults::string(QStringLiteral("DEVICE_ID"));
    // A configured identifier is cut to 40 characters, the same cut applied to one read from the
    // file.
    if (!configured.isEmpty())
        return configured.left(40);

    const QString path = AppPaths::preferencesDir() + QStringLiteral("/device-id");
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        const QString id = QString::fromUtf8(in.readAll()).trimmed().left(40);
        if (!id.isEmpty())
            return id;
    }
    // An upper-case UUID of 36 characters. If the write fails it is still returned, and the next
    // call makes a different one.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(id.toUtf8());
        out.commit();
    }
    return id;
}
