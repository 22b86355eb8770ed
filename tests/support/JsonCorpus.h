#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The public corpus of valid and invalid JSON texts that the bad-input tests
// feed to the response handlers and record constructors, kept byte for byte
// in tests/data/jsontestsuite with its licence.
class JsonCorpus
{
public:
    struct Document
    {
        QString name;
        QByteArray bytes;
    };

    static QString directory();
    // Every document of the corpus, by name.
    static QList<Document> documents();
};
