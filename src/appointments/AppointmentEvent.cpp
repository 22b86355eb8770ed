#include "appointments/AppointmentEvent.h"

#include "appointments/AdvisorHistoryModel.h"

#include <QCryptographicHash>

std::optional<AppointmentEvent> AppointmentEvent::withTime(const QString &timeText)
{
    const QString text = timeText.trimmed();
    AppointmentEvent event;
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
    event->storeName = booking.name();
    event->address = booking.address();
    event->item = booking.type();
    event->remarks = booking.remarks();
    // The service's identifier when it sent one, else one made from what
    // the booking says, so that exporting it again names the same entry.
    const QString key = booking.Id().isEmpty()
        ? booking.shopId() + QLatin1Char('|') + booking.time() + QLatin1Char('|') + booking.type()
        : booking.Id();
    event->uid = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
    return event;
}
