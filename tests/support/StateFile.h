#pragma once

#include "support/DemoProcess.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QString>

// The demo platform's state file seen from outside: a digest of its bytes, to tell
// whether a request changed anything. SQLite rewrites the file (its change
// counter at least) with every write that commits; reads leave it as it was.
// On PostgreSQL the same is told from a dump of the database's rows.
class StateFile
{
public:
    static QByteArray digest(const QString &path)
    {
        // On PostgreSQL the file names the database: the digest of its rows.
        if (DemoProcess::onPostgres()) {
            QProcess dump;
            dump.start(QStringLiteral("pg_dump"),
                       {QStringLiteral("--data-only"), QStringLiteral("--no-owner"), QStringLiteral("-d"),
                        DemoProcess::databaseFor(path)});
            if (!dump.waitForFinished(DemoProcess::kStartTimeoutMs) || dump.exitCode() != 0)
                return {};
            QCryptographicHash hash(QCryptographicHash::Sha256);
            // Each dump fences itself with a fresh random key: not state.
            for (const QByteArray &line : dump.readAllStandardOutput().split('\n')) {
                if (!line.startsWith("\\restrict ") && !line.startsWith("\\unrestrict "))
                    hash.addData(line);
            }
            return hash.result();
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        return hash.result();
    }
};
