// The staff desk's bookings: by store and day, each with its status (待确认,
// 已确认, 已取消, 已完成) and a note to the customer, which the customer's
// booking history shows.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "FormCheck.h"
#include "StaffAudit.h"
#include "StaffDesk.h"

#include <QDate>

namespace {

// Row cap for the booking list query.
constexpr int kListLength = 200;
// Longest note accepted, checked by FormCheck and repeated as the input's maxlength.
constexpr int kMaxNoteLength = 200;
// Accepted statuses, in dropdown order. 待确认 also sorts first in the list and gets the warn tag.
const char *const kStatuses[] = {"待确认", "已确认", "已取消", "已完成"};

// Exact match only; an empty, null or unknown value is refused.
bool isStatus(const QString &status)
{
    for (const char *known : kStatuses)
        if (status == QString::fromUtf8(known))
            return true;
    return false;
}

// Marks the current status as selected. A stored status outside the list leaves nothing selected,
// so the browser shows the first option.
QString statusOptions(const QString &current)
{
    QString options;
    for (const char *known : kStatuses) {
        const QString status = QString::fromUtf8(known);
        options += QStringLiteral("<option value=\"%1\"%2>%1</option>")
                       .arg(status, status == current ? QStringLiteral(" selected") : QString());
    }
    return options;
}

// A day as the filter takes it ("2026-12-14"), or a null text.
QString dayOf(const QString &text)
{
    // Absent or invalid text becomes null, so a malformed day drops the filter instead of matching
    // nothing. A valid day comes back in the canonical yyyy-MM-dd form the query compares against.
    const QDate day = QDate::fromString(text, Qt::ISODate);
    return day.isValid() ? day.toString(Qt::ISODate) : QString();
}

// Renders the filter form, then up to kListLength bookings as cards, each with its own update form
// posting to /staff/bookings/<id>.
DemoReply list(const DemoRequest &, DemoContext &context, const StaffSession &session, const StaffForm &form)
{
    // Empty, never null, when a filter is not set: null would be bound as NULL.
    const QString store =
        form.trimmed(QStringLiteral("store")).isNull() ? QStringLiteral("") : form.trimmed(QStringLiteral("store"));
    const QString day = dayOf(form.trimmed(QStringLiteral("day")));
    // The store dropdown lists only stores that appear in bookings; rows with an empty shop_id are
    // left out.
    const QList<QVariantMap> stores = context.store().rows(
        QStringLiteral("SELECT DISTINCT shop_id, shop_name FROM bookings WHERE shop_id <> '' ORDER BY shop_name"));
    QString storeOptions = QStringLiteral("<option value=\"\">全部门店</option>");
    for (const QVariantMap &row : stores) {
        const QString id = row.value(QStringLiteral("shop_id")).toString();
        storeOptions += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                            .arg(StaffDesk::escape(id), id == store ? QStringLiteral(" selected") : QString(),
                                 StaffDesk::escape(row.value(QStringLiteral("shop_name")).toString()));
    }
    // The filter form sends GET back to this page, keeping the chosen store and day in the fields.
    QString body =
        QStringLiteral("<form class=\"inline card\" method=\"get\" action=\"/staff/bookings\">"
                       "<div><label for=\"store\">门店</label><select id=\"store\" name=\"store\">%1</select>"
                       "</div><div><label for=\"day\">日期</label><input type=\"date\" id=\"day\" name=\"day\" "
                       "value=\"%2\"></div><button type=\"submit\" class=\"secondary\">筛选</button></form>")
            .arg(storeOptions, StaffDesk::escape(day));
    // Unfiltered when a filter is empty; a day matches the start of the booked time.
    const QList<QVariantMap> rows = context.store().rows(
        QStringLiteral("SELECT id, shop_name, item_name, name, telephone, people, remarks, booked_time, status, note"
                       " FROM bookings WHERE (? = '' OR shop_id = ?) AND (? = '' OR substr(booked_time, 1, 10) = ?)"
                       " ORDER BY CASE WHEN status = '待确认' THEN 0 ELSE 1 END, booked_time, id LIMIT ?"),
        {store, store, day.isNull() ? QStringLiteral("") : day, day.isNull() ? QStringLiteral("") : day, kListLength});
    // Rows arrive pending first, then by booked time and id. Each card's booking-<id> anchor is
    // where update's redirect lands.
    for (const QVariantMap &row : rows) {
        // Every stored value is escaped before it enters the page.
        auto text = [&row](const char *key) { return StaffDesk::escape(row.value(QLatin1String(key)).toString()); };
        const QString id = row.value(QStringLiteral("id")).toString();
        const QString status = row.value(QStringLiteral("status")).toString();
        // An empty shop name shows as 未选门店. The customer-remark paragraph appears only when
        // remarks exist.
        body += QStringLiteral("<div class=\"card\" id=\"booking-%1\"><p><strong>%2</strong> · %3 · %4人"
                               "<span class=\"tag%5\">%6</span></p>"
                               "<p class=\"meta\">%7 %8 · %9</p>%10")
                    .arg(id, text("booked_time"), text("name"), text("people"),
                         status == QStringLiteral("待确认") ? QStringLiteral(" warn") : QString(),
                         StaffDesk::escape(status),
                         text("shop_name").isEmpty() ? QStringLiteral("未选门店") : text("shop_name"),
                         text("item_name"), text("telephone"),
                         text("remarks").isEmpty() ? QString()
                                                   : QStringLiteral("<p>客户备注：%1</p>").arg(text("remarks")));
        // The first arg call fills %1 to %3 in one pass. The two single arg calls then fill the
        // lowest remaining markers: %4 with the length limit, %5 with the escaped note.
        body +=
            QStringLiteral("<form class=\"inline\" method=\"post\" action=\"/staff/bookings/%1\">%2"
                           "<div><label for=\"status-%1\">状态</label><select id=\"status-%1\" name=\"status\">%3"
                           "</select></div><div class=\"grow\"><label for=\"note-%1\">给客户的说明"
                           "</label><input type=\"text\" id=\"note-%1\" name=\"note\" maxlength=\"%4\" value=\"%5\">"
                           "</div><button type=\"submit\">保存</button></form></div>")
                .arg(id, StaffDesk::csrfField(session), statusOptions(status))
                .arg(kMaxNoteLength)
                .arg(text("note"));
    }
    // An empty result still shows the filter form, followed by a notice.
    if (rows.isEmpty())
        body += QStringLiteral("<p class=\"card\">没有符合条件的预约</p>");
    return StaffDesk::page(context, QStringLiteral("预约"), body, &session);
}

// Needs an existing booking id from the path. The old status and note are read before anything
// changes, for the audit entry.
DemoReply update(const DemoRequest &request, DemoContext &context, const StaffSession &session, const StaffForm &form)
{
    const std::optional<qint64> id = StaffDesk::idArg(request);
    const std::optional<QVariantMap> before = id
        ? context.store().row(QStringLiteral("SELECT status, note FROM bookings WHERE id = ?"), {*id})
        : std::nullopt;
    if (!before)
        return StaffDesk::refusal(request, context, 404, QStringLiteral("该预约不存在"), &session);
    const QString status = form.trimmed(QStringLiteral("status"));
    const QString note = form.trimmed(QStringLiteral("note"));
    FormCheck check;
    // The status must be one of kStatuses. The note may be empty but must be one line within
    // kMaxNoteLength.
    check.require(isStatus(status), QStringLiteral("请选择预约状态"))
        .text(QStringLiteral("说明"), note, kMaxNoteLength, FormCheck::Lines::One);
    if (check.failed())
        return StaffDesk::refusal(request, context, 400, check.problem(), &session);
    // Audit text: the status alone, or status and note joined, e.g. 已确认 with note "ok" gives
    // "已确认；说明：ok".
    auto describe = [](const QString &s, const QString &n) {
        return n.isEmpty() ? s : QStringLiteral("%1；说明：%2").arg(s, n);
    };
    DemoStore &store = context.store();
    // The update and its audit entry share one transaction. The && chain stops at the first
    // failing step, and any failure, including a failed begin, leads to a rollback and a 500 page.
    // A missing note is stored as an empty string, not NULL.
    const bool ok = store.transaction() &&
        store.exec(QStringLiteral("UPDATE bookings SET status = ?, note = ? WHERE id = ?"),
                   {status, note.isNull() ? QStringLiteral("") : note, *id}) &&
        StaffAudit::write(store, session.member, QStringLiteral("更新预约"), QStringLiteral("预约 %1").arg(*id),
                          describe(before->value(QStringLiteral("status")).toString(),
                                   before->value(QStringLiteral("note")).toString()),
                          describe(status, note)) &&
        store.commit();
    if (!ok) {
        store.rollback();
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    }
    // Redirects to the list, anchored at the booking's card.
    return StaffDesk::redirect(QStringLiteral("/staff/bookings#booking-%1").arg(*id));
}

} // namespace

DEMO_ROUTES(StaffBookingRoutes)
{
    // Both routes are wrapped by StaffDesk::guarded for the Bookings area, which supplies the
    // session and form the handlers take.
    router.path(QStringLiteral("/staff/bookings"), StaffDesk::guarded(StaffRole::Area::Bookings, &list)).mutating();
    // At most 18 digits keeps the id below the qint64 maximum, so idArg's parse cannot overflow.
    router
        .pathPattern(QStringLiteral("/staff/bookings/(\\d{1,18})"),
                     StaffDesk::guarded(StaffRole::Area::Bookings, &update))
        .takesPost();
}
