#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class AdvisorHistoryModel;

// A booked appointment as a calendar entry: when, where and what for.
struct AppointmentEvent
{
    static constexpr const char *kTimeFormat = "yyyy-MM-dd HH:mm";

    QString uid;         // stable per booking: the same booking exported twice is one entry
    QDateTime start;     // local time of the device
    bool allDay = false; // the booking named a day only
    QString shopId;      // the store's identifier as the booking named it
    QString storeName;
    QString address;
    QString item;
    QString remarks;

    // A booking time as the forms write it ("yyyy-MM-dd HH:mm"), with
    // seconds, or a day alone ("yyyy-MM-dd"); nothing for anything else.
    static std::optional<AppointmentEvent> withTime(const QString &timeText);
    // A booking of the history; nothing when its time cannot be read.
    static std::optional<AppointmentEvent> fromHistory(const AdvisorHistoryModel &booking);

    // Names the entry after the booking: the platform's identifier when
    // known, else its store, time and item. A booking exported right after
    // it was made and again from the history is then one calendar entry.
    void identify(const QString &platformId);
};
