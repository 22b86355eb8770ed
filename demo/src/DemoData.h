#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The sample data folder. Files are read on first use and again whenever they change
// on disk, so the data can be edited while the platform runs.
class DemoData
{
public:
    explicit DemoData(QString dir);

    const QString &dir() const { return m_dir; }

    // The parsed JSON file, or an undefined value when it is missing or malformed
    // (a warning names the file).
    QJsonValue json(const QString &relativePath);
    QJsonObject object(const QString &relativePath);
    QJsonArray array(const QString &relativePath);

    // The raw bytes, or a null array when the file is missing.
    QByteArray bytes(const QString &relativePath);

    // True when the file exists; relative paths must stay inside the folder.
    bool exists(const QString &relativePath) const;

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        QByteArray bytes;
        QJsonValue json;
        bool parsed = false;
    };

    QString resolve(const QString &relativePath) const;
    Entry *load(const QString &relativePath);

    QString m_dir;
    QHash<QString, Entry> m_cache;
};
