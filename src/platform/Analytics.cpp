/*
 * Records usage as JSON lines. Each public call builds an object of its own fields and passes it
 * to record, which stamps it with the kind, the UTC time, and the key and channel given to
 * startWithAppkey, then appends it to analytics.jsonl in the caches folder. Calls made before
 * startWithAppkey record an empty key and channel.
 */
#include "platform/Analytics.h"

#include "platform/AppPaths.h"
#include "platform/LogCategories.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>

namespace {
bool g_log = false;
QString g_key;
QString g_channel;
QPointer<QObject> g_delegate;
}

void Analytics::setLogEnabled(bool on)
{
    g_log = on;
}

void Analytics::startWithAppkey(const QString &appKey, int reportPolicy, const QString &channelId)
{
    g_key = appKey;
    g_channel = channelId;
    // The report policy is kept only as a field of the start record.
    record(QStringLiteral("start"), {{QStringLiteral("policy"), reportPolicy}});
}

void Analytics::setDelegate(QObject *delegate)
{
    g_delegate = delegate;
}
void Analytics::appLaunched()
{
    record(QStringLiteral("launch"), {});
}
void Analytics::appTerminated()
{
    record(QStringLiteral("terminate"), {});
}

void Analytics::event(const QString &name, const QJsonObject &attributes)
{
    record(QStringLiteral("event"), {{QStringLiteral("name"), name}, {QStringLiteral("attributes"), attributes}});
}

void Analytics::feedback(const QJsonObject &content)
{
    record(QStringLiteral("feedback"), {{QStringLiteral("content"), content}});
}

QString Analytics::logPath()
{
    return AppPaths::cachesDir() + QStringLiteral("/analytics.jsonl");
}

void Analytics::record(const QString &kind, QJsonObject fields)
{
    // These four keys are set last, so they replace any field of the same name the caller passed.
    fields.insert(QStringLiteral("kind"), kind);
    fields.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    fields.insert(QStringLiteral("appkey"), g_key);
    fields.insert(QStringLiteral("channel"), g_channel);
    // Compact output keeps each record on a single line of the file.
    const QByteArray line = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    if (g_log)
        qCDebug(lcAnalytics, "analytics: %s", line.constData());
    // The file is opened and closed for each record. If it cannot be opened, the record is dropped
    // without notice.
    QFile f(logPath());
    if (f.open(QIODevice::Append))
        f.write(line + '\n');
}
