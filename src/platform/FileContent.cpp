/*
 * Compares a file on disk with the bytes a save would write, cheapest checks first: type and size
 * from the file's info, then permissions, and only then the whole content.
 */
#include "platform/FileContent.h"

#include <QFile>
#include <QFileInfo>

bool FileContent::holds(const QString &path, const QByteArray &bytes,
                        std::optional<QFileDevice::Permissions> permissions)
{
    const QFileInfo info(path);
    // A link, a non-file or a size mismatch answers false without reading anything.
    if (!info.isFile() || info.isSymLink() || info.size() != bytes.size())
        return false;
    // The "user" bits repeat the owner's for the current user; they are not compared.
    constexpr QFileDevice::Permissions kCompared = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
        QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (permissions && (info.permissions() & kCompared) != (*permissions & kCompared))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}
