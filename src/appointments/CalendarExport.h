#pragma once

#include <QString>
#include <functional>

class QObject;
struct AppointmentEvent;

// Offers a booked appointment to the user's calendar: an action sheet with
// "打开日历文件" (the .ics file written to the caches and opened through the
// system) and "存入文稿" (the file kept in Documents).
class CalendarExport
{
public:
    static constexpr const char *kSheetTitle = "添加到日历";
    static constexpr const char *kOpenTitle = "打开日历文件";
    static constexpr const char *kSaveTitle = "存入文稿";
    static constexpr const char *kCancelTitle = "取消";
    static constexpr const char *kSavedMessage = "已存入文稿";
    static constexpr const char *kFailedMessage = "日历文件写入失败";
    static constexpr const char *kOpenFailedMessage = "没有可以打开日历文件的应用";
    static constexpr const char *kCacheFolder = "Calendar";

    using Notice = std::function<void(const QString &text)>;

    // The sheet; its answer reaches notice only while owner lives.
    static void offer(QObject *owner, const AppointmentEvent &event, Notice notice);

    // Writes the file into Documents; its path, or a null string on failure.
    static QString saveToDocuments(const AppointmentEvent &event);
    // Writes the file into the caches and opens it; false when either fails.
    static bool open(const AppointmentEvent &event, QString *path = nullptr);
    // Writes the document atomically; false on failure.
    static bool write(const QString &path, const AppointmentEvent &event);
};
