/*
 * Appends lines to the staff_audit table and reads them back; write stamps the current time and
 * the acting member, and latest returns the newest count lines.
 */
#include "StaffAudit.h"

#include "DemoStore.h"

#include <QDateTime>

namespace StaffAudit {

bool write(DemoStore &store, const StaffMember &who, const QString &action, const QString &subject,
           const QString &before, const QString &after)
{
    // A null before or after text is bound as empty text instead.
    auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    return store.exec(
        QStringLiteral("INSERT INTO staff_audit (staff_id, staff_name, at, action, subject,"
                       " before_text, after_text) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {who.id, who.name, QDateTime::currentSecsSinceEpoch(), action, subject, text(before), text(after)});
}

QList<QVariantMap> latest(DemoStore &store, int count)
{
    // Equal times fall back to the higher id, so lines written in the same second keep their
    // order.
    return store.rows(QStringLiteral("SELECT at, staff_name, action, subject, before_text, after_text"
                                     " FROM staff_audit ORDER BY at DESC, id DESC LIMIT ?"),
                      {count});
}

} // namespace StaffAudit
