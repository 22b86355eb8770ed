/*
 * Builds iCalendar text for one appointment. document sends every content line through foldLine,
 * and free text through escapeText before that, so escaping works on characters and folding on the
 * UTF-8 bytes that result. Identifiers from the event pass through safeToken before they reach the
 * UID or the file name. An empty result falls back to the stamp in the UID and to "event" in the
 * file name.
 */
#include "appointments/IcsCalendar.h"

#include "appointments/AppointmentEvent.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

QString summaryOf(const AppointmentEvent &event)
{
    const QString store = event.storeName.trimmed();
    const QString item = event.item.trimmed();
    // Store X with item Y gives "到店预约：X（Y）"; a blank store and a blank item give plain "到店预约".
    QString summary = store.isEmpty() ? QStringLiteral("到店预约") : QStringLiteral("到店预约：%1").arg(store);
    if (!item.isEmpty())
        summary += QStringLiteral("（%1）").arg(item);
    return summary;
}

QString descriptionOf(const AppointmentEvent &event)
{
    QStringList lines;
    if (!event.item.trimmed().isEmpty())
        lines << QStringLiteral("预约项目：%1").arg(event.item.trimmed());
    if (!event.remarks.trimmed().isEmpty())
        lines << QStringLiteral("备注：%1").arg(event.remarks.trimmed());
    // Empty when both item and remarks are blank; document then leaves DESCRIPTION out.
    return lines.join(QLatin1Char('\n'));
}

// Only letters, digits and "-" reach a UID or a file name.
QString safeToken(const QString &text)
{
    QString token = text;
    token.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")));
    // At most 64 characters are kept once the filtering is done.
    return token.left(64);
}

} // namespace

QString IcsCalendar::escapeText(const QString &text)
{
    QString out;
    // A little extra room for the backslashes escaping adds.
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char(';'))
            out += QStringLiteral("\\;");
        else if (c == QLatin1Char(','))
            out += QStringLiteral("\\,");
        else if (c == QLatin1Char('\r')) {
            // CR and CRLF each become a single escaped \n; the lookahead skips the LF of a CRLF
            // pair so it is not doubled.
            out += QStringLiteral("\\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
            continue; // other controls (DEL and the C1 block too) have no place in TEXT
        else
            out += c;
    }
    return out;
}

QByteArray IcsCalendar::foldLine(const QByteArray &line)
{
    QByteArray out;
    qsizetype pos = 0;
    int room = kFoldOctets;
    // Example, a 160-octet line: the first piece takes 75 octets, the next 74 plus the leading
    // space, and the last 11.
    while (line.size() - pos > room) {
        qsizetype cut = pos + room;
        // Back off to the start of a UTF-8 character.
        while (cut > pos && (uchar(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += line.mid(pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        room = kFoldOctets - 1; // the leading space counts
    }
    out += line.mid(pos);
    out += "\r\n";
    return out;
}

QByteArray IcsCalendar::utcStamp(const QDateTime &time)
{
    // Converted to UTC before formatting, so the trailing Z is accurate whatever zone the input
    // carries.
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

QString IcsCalendar::fileName(const AppointmentEvent &event)
{
    const QString uid = safeToken(event.uid);
    return QStringLiteral("appointment-%1.ics").arg(uid.isEmpty() ? QStringLiteral("event") : uid);
}

QByteArray IcsCalendar::document(const AppointmentEvent &event, const QDateTime &stamp)
{
    QByteArray out;
    auto line = [&out](const QByteArray &name, const QString &value) { out += foldLine(name + ':' + value.toUtf8()); };
    line("BEGIN", QStringLiteral("VCALENDAR"));
    line("VERSION", QStringLiteral("2.0"));
    line("PRODID", QString::fromLatin1(kProductId));
    line("CALSCALE", QStringLiteral("GREGORIAN"));
    line("METHOD", QStringLiteral("PUBLISH"));
    line("BEGIN", QStringLiteral("VEVENT"));
    const QString uid = safeToken(event.uid);
    // Without a usable uid, the stamp's UTC text becomes the UID's local part; kUidDomain is
    // appended in both cases.
    line("UID", (uid.isEmpty() ? QString::fromLatin1(utcStamp(stamp)) : uid) + QString::fromLatin1(kUidDomain));
    line("DTSTAMP", QString::fromLatin1(utcStamp(stamp)));
    if (event.allDay) {
        // An all-day booking gets a DATE value from the start's date and a one-day duration; a
        // timed one gets a UTC start and one hour.
        line("DTSTART;VALUE=DATE", event.start.date().toString(QStringLiteral("yyyyMMdd")));
        line("DURATION", QStringLiteral("P1D"));
    } else {
        line("DTSTART", QString::fromLatin1(utcStamp(event.start)));
        line("DURATION", QStringLiteral("PT1H"));
    }
    line("SUMMARY", escapeText(summaryOf(event)));
    if (!event.address.trimmed().isEmpty())
        line("LOCATION", escapeText(event.address.trimmed()));
    const QString description = descriptionOf(event);
    if (!description.isEmpty())
        line("DESCRIPTION", escapeText(description));
    line("BEGIN", QStringLiteral("VALARM"));
    line("ACTION", QStringLiteral("DISPLAY"));
    // -P1D fires the display alarm one day before the start.
    line("TRIGGER", QStringLiteral("-P1D"));
    line("DESCRIPTION", escapeText(summaryOf(event)));
    line("END", QStringLiteral("VALARM"));
    line("END", QStringLiteral("VEVENT"));
    line("END", QStringLiteral("VCALENDAR"));
    return out;
}
