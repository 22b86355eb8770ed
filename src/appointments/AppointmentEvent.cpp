/*
 * Builds calendar entries for bookings. withTime reads the booking time into the start,
 * fromHistory fills in the rest from a history record, and identify derives a stable uid from the
 * booking's identity.
 */
#include "appointments/AppointmentEvent.h"

#include "appointments/AdvisorHistoryModel.h"

#include <QCryptographicHash>
#include <QStringList>

std::optional<AppointmentEvent> AppointmentEvent::withTime(const QString &timeText)
{
    const QString text = timeText.trimmed();
    AppointmentEvent event;
    // Minutes are tried first, then seconds, and the first format that parses gives a timed entry.
    // Only when both fail is a bare day tried, which makes an all-day entry.
    for (const char *format : {kTimeFormat, "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime start = QDateTime::fromString(text, QLatin1String(format));
        if (start.isValid()) {
            event.start = start;
            return event;
        }
    }
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    event.start = day.startOfDay();
    event.allDay = true;
    return event;
}

std::optional<AppointmentEvent> AppointmentEvent::fromHistory(const AdvisorHistoryModel &booking)
{
    std::optional<AppointmentEvent> event = withTime(booking.time());
    if (!event)
        return std::nullopt;
    event->shopId = booking.shopId();
    event->storeName = booking.name();
    event->address = booking.address();
    event->item = booking.type();
    event->remarks = booking.remarks();
    // Naming comes last because the fallback key reads shopId, start and item, which are set
    // above.
    event->identify(booking.Id());
    return event;
}

void AppointmentEvent::identify(const QString &platformId)
{
    QString key;
    if (!platformId.trimmed().isEmpty()) {
        key = QStringLiteral("id|") + platformId.trimmed();
    } else {
        // The time as read, so that "10:00" and "10:00:00" are one booking.
        const QString when = allDay ? start.date().toString(Qt::ISODate) : start.toString(Qt::ISODate);
        key = QStringList{QStringLiteral("booking"), shopId.trimmed(), when, item.trimmed()}.join(QLatin1Char('|'));
    }
    // The key's SHA-1 gives 40 hex digits, and the first 20 make the uid, so the same key always
    // gives the same uid.
    uid = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}
