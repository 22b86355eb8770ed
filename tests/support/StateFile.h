#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

// The demo platform's state file seen from outside: a digest of its bytes, to tell
// whether a request changed anything. SQLite rewrites the file (its change
// counter at least) with every write that commits; reads leave it as it was.
class StateFile
{
public:
    static QByteArray digest(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        return hash.result();
    }
};
