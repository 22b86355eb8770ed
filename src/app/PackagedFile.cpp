/*
 * Reads packaged JSON only from a regular file no larger than kMaxBytes, and gives a successful
 * copy owner write permission.
 */
#include "app/PackagedFile.h"

#include <QFile>
#include <QFileInfo>

QByteArray PackagedFile::read(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly) || f.size() > kMaxBytes)
        return {};
    return f.read(kMaxBytes);
}

void PackagedFile::copy(const QString &from, const QString &to)
{
    if (QFile::copy(from, to))
        QFile::setPermissions(to, kCopyPermissions);
}
