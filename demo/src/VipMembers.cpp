/*
 * Keeps membership applications in vip_members and each enterprise's programme type in
 * vip_programmes, all through DemoStore's parameterised SQL. Staff decisions pass through waiting,
 * which reads the row and refuses unless its status is submitted or under review. They then pass
 * through update, which repeats that status test inside the UPDATE itself, so the statement has
 * the final word. seed only adds new rows, and the programme type is an upsert keyed by the
 * trimmed enterprise id.
 */
#include "VipMembers.h"

#include "DemoStore.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>

namespace VipMembers {

namespace {

// The application waiting for a decision, or the reason there is none.
bool waiting(DemoStore &store, qint64 userId, QString *error)
{
    const std::optional<QVariantMap> row = find(store, userId);
    if (!row) {
        *error = QStringLiteral("no application for user %1").arg(userId);
        return false;
    }
    const int status = row->value(QStringLiteral("status")).toInt();
    // Only 2 and 3 pass here, so a rejected or approved application cannot be decided again.
    if (status != kSubmitted && status != kUnderReview) {
        *error =
            QStringLiteral("the application of user %1 is not waiting for review (status %2)").arg(userId).arg(status);
        return false;
    }
    return true;
}

// A decision on an application that is still waiting: checked in the same
// statement, so two staff members (or instances) cannot both decide it.
bool update(DemoStore &store, const QString &sql, const QVariantList &values, QString *error)
{
    // Each caller's SQL ends in its WHERE clause, so the appended text extends that clause with
    // the status test, and the values gain the two statuses for its two placeholders. A changed
    // row returns its user_id; when none changed, for example a second approve after the first
    // committed, the scalar is invalid and the decision fails.
    if (store
            .scalar(sql + QStringLiteral(" AND status IN (?, ?) RETURNING user_id"),
                    values + QVariantList{kSubmitted, kUnderReview})
            .isValid())
        return true;
    *error = QStringLiteral("could not update the application (no longer waiting for review?)");
    return false;
}

} // namespace

void seed(DemoStore &store, const QJsonArray &samples)
{
    for (const QJsonValue &value : samples) {
        const QJsonObject sample = value.toObject();
        // Columns are NOT NULL: a missing text is the empty one.
        auto text = [&sample](const char *key) {
            const QJsonValue value = sample.value(QLatin1String(key));
            return value.isString() ? value.toString() : QString(QLatin1String(""));
        };
        // userId is read as text, so a JSON number there becomes "" and then 0, and the sample is
        // skipped.
        const qint64 user = text("userId").toLongLong();
        // toInt(-1) turns a missing or non-numeric status into -1, which is below kRejected, so
        // that sample is skipped too.
        const int status = sample.value(QStringLiteral("status")).toInt(-1);
        if (user <= 0 || status < kRejected || status > kUnderReview || text("name").isEmpty()) {
            qWarning("vip sample without a user, a status from 0 to 3 or a name is skipped");
            continue;
        }
        // An existing application of the user stays as it is; applied_at is the time of seeding,
        // not a value from the sample.
        store.exec(QStringLiteral("INSERT INTO vip_members (user_id, status, name, phone, remark, reason,"
                                  " begintime, endtime, cardnum, cardname, applied_at)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                   {user, status, text("name"), text("phone"), text("remark"), text("reason"), text("begintime"),
                    text("endtime"), text("cardnum"), text("cardname"), QDateTime::currentSecsSinceEpoch()});
    }
}

std::optional<QVariantMap> find(DemoStore &store, qint64 userId)
{
    return store.row(QStringLiteral("SELECT user_id, status, name, phone, remark, reason, begintime, endtime,"
                                    " cardnum, cardname, applied_at FROM vip_members WHERE user_id = ?"),
                     {userId});
}

QList<QVariantMap> all(DemoStore &store)
{
    // Oldest applications come first, and user_id breaks ties between applications made in the
    // same second.
    return store.rows(QStringLiteral("SELECT user_id, status, name, phone, remark, reason, begintime, endtime,"
                                     " cardnum, cardname, applied_at FROM vip_members ORDER BY applied_at, user_id"));
}

bool approve(DemoStore &store, qint64 userId, const QString &vantaId, const QString &cardName, QString *error,
             const QString &cardNumber)
{
    if (!waiting(store, userId, error))
        return false;
    const QDate today = QDate::currentDate();
    // The enterprise's number followed by the user's: one card per member.
    const QString number =
        cardNumber.isEmpty() ? vantaId + QStringLiteral("%1").arg(userId, 8, 10, QLatin1Char('0')) : cardNumber;
    return update(store,
                  QStringLiteral("UPDATE vip_members SET status = ?, reason = '', begintime = ?, endtime = ?,"
                                 " cardnum = ?, cardname = ? WHERE user_id = ?"),
                  {kMember, today.toString(Qt::ISODate), today.addYears(kValidYears).toString(Qt::ISODate), number,
                   cardName, userId},
                  error);
}

bool reject(DemoStore &store, qint64 userId, const QString &reason, QString *error)
{
    // A blank reason fails before the store is read, and the reason that gets stored is the
    // trimmed one.
    if (reason.trimmed().isEmpty()) {
        *error = QStringLiteral("a rejection needs a reason");
        return false;
    }
    if (!waiting(store, userId, error))
        return false;
    return update(store, QStringLiteral("UPDATE vip_members SET status = ?, reason = ? WHERE user_id = ?"),
                  {kRejected, reason.trimmed(), userId}, error);
}

bool review(DemoStore &store, qint64 userId, QString *error)
{
    if (!waiting(store, userId, error))
        return false;
    // An application already under review passes both checks, so reviewing it again succeeds and
    // changes nothing.
    return update(store, QStringLiteral("UPDATE vip_members SET status = ? WHERE user_id = ?"), {kUnderReview, userId},
                  error);
}

std::optional<int> programmeType(DemoStore &store, const QString &vantaId)
{
    const QVariant type =
        store.scalar(QStringLiteral("SELECT type FROM vip_programmes WHERE vanta_id = ?"), {vantaId.trimmed()});
    // An enterprise with no row gives an invalid value and so no type; the id is trimmed here as
    // in setProgrammeType so that the two agree.
    if (!type.isValid())
        return std::nullopt;
    return type.toInt();
}

bool setProgrammeType(DemoStore &store, const QString &vantaId, int type)
{
    return store.exec(QStringLiteral("INSERT INTO vip_programmes (vanta_id, type) VALUES (?, ?)"
                                     " ON CONFLICT (vanta_id) DO UPDATE SET type = excluded.type"),
                      {vantaId.trimmed(), type});
}

} // namespace VipMembers
