#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct AppointmentEvent;

// An appointment as an iCalendar file: one VCALENDAR with one VEVENT of an
// hour (a whole day for a booking without a time), its store as SUMMARY and
// LOCATION, and a reminder the day before. Lines end in CRLF and are folded
// at 75 octets without splitting a UTF-8 character.
class IcsCalendar
{
public:
    static constexpr int kFoldOctets = 75;
    static constexpr const char *kProductId = "-//Lumenar//Appointments 1.0//ZH";
    static constexpr const char *kUidDomain = "@appointments.lumenar";

    // stamp is the moment the file is made (DTSTAMP).
    static QByteArray document(const AppointmentEvent &event, const QDateTime &stamp);
    static QByteArray document(const AppointmentEvent &event)
    {
        return document(event, QDateTime::currentDateTimeUtc());
    }

    // TEXT value escaping: backslash, semicolon, comma and newlines; other
    // control characters (DEL and U+0080..U+009F included) are dropped, tab kept.
    static QString escapeText(const QString &text);
    // One content line folded (CRLF + space) and ended with CRLF.
    static QByteArray foldLine(const QByteArray &line);
    // "yyyyMMddTHHmmssZ" in UTC.
    static QByteArray utcStamp(const QDateTime &time);
    // A safe file name for the event ("appointment-<uid>.ics").
    static QString fileName(const AppointmentEvent &event);
};
