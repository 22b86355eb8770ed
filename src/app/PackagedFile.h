#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// The JSON files shipped with the app (the menu, the calculator factors) and
// their copies in the documents folder.
class PackagedFile
{
public:
    // Our JSON files are a few kilobytes; anything far past that is not one.
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr QFileDevice::Permissions kCopyPermissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

    // The bytes of the regular file at `path`; empty when there is none or it
    // is larger than kMaxBytes.
    static QByteArray read(const QString &path);
    // Copies a packaged file into the documents folder. A copy of a built-in
    // resource comes out read-only, so the copy is made writable for the
    // owner. A failed copy is ignored.
    static void copy(const QString &from, const QString &to);
};
