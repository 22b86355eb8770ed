#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

// A small usage recorder: every call appends one JSON line to
// Library/Caches/analytics.jsonl. Nothing is sent anywhere.
class Analytics
{
public:
    static void setLogEnabled(bool on);
    static void startWithAppkey(const QString &appKey, int reportPolicy, const QString &channelId);
    static void setDelegate(QObject *delegate);
    static void appLaunched();
    static void appTerminated();
    static void event(const QString &name, const QJsonObject &attributes = {});
    static void feedback(const QJsonObject &content);

    static QString logPath();

private:
    static void record(const QString &kind, QJsonObject fields);
};
