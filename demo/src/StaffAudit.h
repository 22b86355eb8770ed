#pragma once

#include "StaffMember.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class DemoStore;

// The record of every change made on the staff desk: who, when, what, and the
// subject before and after, in words. Written in the same transaction as the
// change, so that there is no change without its line.
namespace StaffAudit {

bool write(DemoStore &store, const StaffMember &who, const QString &action, const QString &subject,
           const QString &before, const QString &after);
// The newest lines first (columns: at, staff_name, action, subject, before_text, after_text).
QList<QVariantMap> latest(DemoStore &store, int count);

} // namespace StaffAudit
