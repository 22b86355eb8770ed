/*
 * Maps paths inside the sample data folder to file contents, caching the bytes and the parsed JSON
 * per relative path. load() rereads a file only when its modification time or size differs from
 * the cached entry, and bytes, json, object and array all go through it. json() parses at most
 * once per read, because a reread replaces the entry and so resets its parsed flag.
 */
#include "DemoData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

DemoData::DemoData(QString dir)
    : m_dir(std::move(dir))
{
}

QString DemoData::resolve(const QString &relativePath) const
{
    // Empty and absolute paths are refused; after cleaning, a path that climbs above the folder
    // ("a/../../x" becomes "../x") is refused too.
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath))
        return {};
    const QString cleaned = QDir::cleanPath(relativePath);
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")))
        return {};
    return QDir(m_dir).filePath(cleaned);
}

bool DemoData::exists(const QString &relativePath) const
{
    const QString path = resolve(relativePath);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

DemoData::Entry *DemoData::load(const QString &relativePath)
{
    const QString path = resolve(relativePath);
    const QFileInfo info(path);
    // A file that vanished or was never there drops its cache entry, so a stale copy is never
    // served.
    if (path.isEmpty() || !info.isFile()) {
        m_cache.remove(relativePath);
        return nullptr;
    }
    Entry &entry = m_cache[relativePath];
    // A fresh entry has size -1, which no file has, so the first call for a path always reads it.
    if (entry.modified == info.lastModified() && entry.size == info.size())
        return &entry;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read data file %s", qPrintable(path));
        m_cache.remove(relativePath);
        return nullptr;
    }
    // Replacing the whole entry resets parsed, so json() parses the new bytes on its next call.
    entry = Entry{info.lastModified(), info.size(), file.readAll(), QJsonValue(QJsonValue::Undefined), false};
    return &entry;
}

QByteArray DemoData::bytes(const QString &relativePath)
{
    Entry *entry = load(relativePath);
    return entry ? entry->bytes : QByteArray();
}

QJsonValue DemoData::json(const QString &relativePath)
{
    Entry *entry = load(relativePath);
    if (!entry)
        return QJsonValue(QJsonValue::Undefined);
    // A malformed file is marked parsed too, so its warning is logged once per change of the file,
    // not on every call.
    if (!entry->parsed) {
        entry->parsed = true;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(entry->bytes, &error);
        if (error.error != QJsonParseError::NoError) {
            qWarning("data file %s is not valid JSON: %s", qPrintable(relativePath), qPrintable(error.errorString()));
            entry->json = QJsonValue(QJsonValue::Undefined);
        } else if (document.isObject()) {
            entry->json = document.object();
        } else {
            entry->json = document.array();
        }
    }
    return entry->json;
}

QJsonObject DemoData::object(const QString &relativePath)
{
    return json(relativePath).toObject();
}

QJsonArray DemoData::array(const QString &relativePath)
{
    return json(relativePath).toArray();
}
