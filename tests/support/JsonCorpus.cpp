/*
 * Reads the JSON corpus from the test data directory, one document per .json file in name order,
 * skipping files that cannot be opened.
 */
#include "support/JsonCorpus.h"

#include <QDir>
#include <QFile>

QString JsonCorpus::directory()
{
    return QStringLiteral(LUMENAR_TEST_DATA_DIR "/jsontestsuite/test_parsing");
}

QList<JsonCorpus::Document> JsonCorpus::documents()
{
    const QDir dir(directory());
    QList<Document> out;
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            out.append({name, file.readAll()});
    }
    return out;
}
