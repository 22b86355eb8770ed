#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// What a file on disk holds, so that a save that would change nothing can be
// left out: writing a file safely ends with a flush to disk, which is slow on
// a phone and happens at every launch for the settings, the session and the
// shipped copies.
class FileContent
{
public:
    // The regular file at `path` (not a link) holds exactly `bytes` and, when
    // given, exactly these owner, group and other permissions.
    static bool holds(const QString &path, const QByteArray &bytes,
                      std::optional<QFileDevice::Permissions> permissions = std::nullopt);
};
