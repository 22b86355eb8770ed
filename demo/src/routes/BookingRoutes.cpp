// Appointments: the enterprise's appointment items (appointments/items.json),
// bookings kept in the database, and the booking history of a user and a device,
// newest first, ten a page. A booking that names an item must be signed up to
// that item; one without goes unsigned. Bad input is refused with a message
// and stores nothing.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "FormCheck.h"
#include "PageQuery.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

constexpr const char *kItemsFile = "appointments/items.json";
constexpr int kDefaultCount = 10;
constexpr int kMaxCount = 50;
constexpr int kMaxNameLength = 20;
constexpr int kMaxRemarkLength = 200;
constexpr int kMaxPeople = 99;
constexpr int kMaxDaysAhead = 180;
constexpr const char *kNewStatus = "待确认";

// The clients send "(null)" for a user who is not logged in.
QString userIdOf(const DemoRequest &request)
{
    return UserAuthority::namedUser(request);
}

QString field(const DemoRequest &request, const char *key)
{
    const QString value = request.trimmed(QLatin1String(key));
    return value.isNull() ? QStringLiteral("") : value;
}

std::optional<QJsonObject> findItem(DemoContext &context, const QString &id)
{
    for (const QJsonValue &item : context.data().array(QString::fromLatin1(kItemsFile))) {
        if (item.toObject().value(QLatin1String("id")).toString() == id)
            return item.toObject();
    }
    return std::nullopt;
}

// Fields start as empty text: SQLite takes a null QString for NULL.
struct Shop
{
    QString name = QStringLiteral("");
    QString address = QStringLiteral("");
    QString city = QStringLiteral("");
};

// A store of the enterprise by its identifier, from the store data the store
// routes serve.
std::optional<Shop> findShop(DemoContext &context, const QString &id)
{
    const QJsonArray cities =
        context.data().object(QStringLiteral("stores/stores.json")).value(QLatin1String("cities")).toArray();
    for (const QJsonValue &cityValue : cities) {
        const QJsonObject city = cityValue.toObject();
        for (const QJsonValue &shopValue : city.value(QLatin1String("stores")).toArray()) {
            const QJsonObject shop = shopValue.toObject();
            if (shop.value(QLatin1String("id")).toString() == id)
                return Shop{shop.value(QLatin1String("name")).toString(),
                            shop.value(QLatin1String("address")).toString(),
                            city.value(QLatin1String("cityname")).toString()};
        }
    }
    return std::nullopt;
}

DemoReply itemList(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    QJsonArray items;
    for (const QJsonValue &value : context.data().array(QString::fromLatin1(kItemsFile))) {
        const QJsonObject item = value.toObject();
        items.append(QJsonObject{{QStringLiteral("id"), item.value(QLatin1String("id")).toString()},
                                 {QStringLiteral("type"), item.value(QLatin1String("type")).toString()}});
    }
    return DemoReply::success(items);
}

std::optional<QDateTime> bookedTime(const QString &text)
{
    for (const char *format : {"yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime time = QDateTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// Why the booked time cannot be taken, or a null text. A booking lies ahead, by
// at most kMaxDaysAhead days. The form's picker opens at the current time to the
// minute, so a booking for the current minute still counts as ahead.
QString timeProblem(const QDateTime &time)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime thisMinute(now.date(), QTime(now.time().hour(), now.time().minute()));
    if (time < thisMinute)
        return QStringLiteral("预约时间不能早于当前时间");
    if (time.date() > now.date().addDays(kMaxDaysAhead))
        return QStringLiteral("只能预约%1天以内的日期").arg(kMaxDaysAhead);
    return QString();
}

DemoReply save(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const QString name = field(request, "name");
    const QString telephone = field(request, "telephone");
    const QString count = field(request, "count");
    const QString remark = field(request, "remark");
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,2}")));
    FormCheck check;
    check.name(name, kMaxNameLength, QStringLiteral("请填写预约人姓名"))
        .telephone(telephone, QStringLiteral("请填写预约人联系方式"))
        .require(digits.match(count).hasMatch() && count.toInt() >= 1 && count.toInt() <= kMaxPeople,
                 QStringLiteral("人数应为1到%1之间的数字").arg(kMaxPeople))
        // The form's remarks box takes several lines.
        .remark(remark, kMaxRemarkLength, FormCheck::Lines::Many);
    if (check.failed())
        return DemoReply::failure(check.problem());
    const std::optional<QDateTime> time = bookedTime(field(request, "time"));
    if (!time)
        return DemoReply::failure(QStringLiteral("请选择预约日期"));
    if (const QString problem = timeProblem(*time); !problem.isNull())
        return DemoReply::failure(problem);

    QString itemName = QStringLiteral("");
    const QString itemId = field(request, "id");
    if (request.has(QStringLiteral("id"))) {
        const std::optional<QJsonObject> item = findItem(context, itemId);
        if (!item)
            return DemoReply::failure(QStringLiteral("预约项目不存在"));
        itemName = item->value(QLatin1String("type")).toString();
    }
    // A booking without a store is taken (the enterprise calls back to place it).
    Shop shop;
    QString shopId = field(request, "shopid");
    if (shopId == QLatin1String("(null)") || shopId == QLatin1String("null"))
        shopId = QStringLiteral("");
    if (!shopId.isEmpty()) {
        const std::optional<Shop> found = findShop(context, shopId);
        if (!found)
            return DemoReply::failure(QStringLiteral("该分店不存在"));
        shop = *found;
    }
    const QString uuid = field(request, "uuid");
    const QString userId = userIdOf(request);
    if (uuid.isEmpty() && userId.isEmpty())
        return DemoReply::failure(QStringLiteral("缺少设备标识"));

    // One statement makes the booking: a submit stores one row, whichever
    // instance takes it.
    const std::optional<qint64> id = context.store().insert(
        QStringLiteral("INSERT INTO bookings (shop_id, shop_name, shop_address, city_name, item_id, item_name,"
                       " name, telephone, people, remarks, booked_time, user_id, uuid, status, created_at)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {shopId, shop.name, shop.address, shop.city, itemId, itemName, name, telephone, count.toInt(), remark,
         time->toString(QStringLiteral("yyyy-MM-dd HH:mm")), userId, uuid, QString::fromUtf8(kNewStatus),
         QDateTime::currentMSecsSinceEpoch()});
    if (!id)
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    return DemoReply::success(QJsonObject{{QStringLiteral("id"), QString::number(*id)}},
                              QStringLiteral("预约成功，我们会尽快与您联系"));
}

DemoReply history(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    const QString uuid = field(request, "uuid");
    const QString userId = userIdOf(request);
    const PageQuery slice = PageQuery::byPage(request, kDefaultCount, kMaxCount);
    if (!slice.isValid())
        return DemoReply::failure(slice.problem());
    if (uuid.isEmpty() && userId.isEmpty())
        return DemoReply::success(QJsonArray());
    // The user's bookings from any device (the router checked the user's
    // token), and the device's bookings made without a user.
    const QList<QVariantMap> rows = context.store().rows(
        QStringLiteral("SELECT id, shop_id, shop_name, shop_address, city_name, item_name, remarks, booked_time,"
                       " status, note FROM bookings"
                       " WHERE (? <> '' AND uuid = ? AND user_id = '') OR (? <> '' AND user_id = ?)"
                       " ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?"),
        {uuid, uuid, userId, userId, slice.count(), slice.offset()});
    QJsonArray list;
    for (const QVariantMap &row : rows) {
        auto text = [&row](const char *column) { return row.value(QLatin1String(column)).toString(); };
        list.append(QJsonObject{
            {QStringLiteral("id"), text("id")},
            {QStringLiteral("shopid"), text("shop_id")},
            {QStringLiteral("cityname"), text("city_name")},
            {QStringLiteral("name"), text("shop_name")},
            {QStringLiteral("address"), text("shop_address")},
            {QStringLiteral("status"), text("status")},
            {QStringLiteral("type"), text("item_name")},
            {QStringLiteral("remarks"), text("remarks")},
            {QStringLiteral("time"), text("booked_time")},
            // The staff's note to the customer on the status ("" when none).
            {QStringLiteral("note"), text("note")},
        });
    }
    return DemoReply::success(list);
}

} // namespace

DEMO_ROUTES(BookingRoutes)
{
    router.api(QStringLiteral("app_reserve"), QStringLiteral("get_reserve_type"), &itemList);
    // A new booking shows at once. A history or a booking that names a user
    // takes that user's session token.
    router.api(QStringLiteral("vanta"), QStringLiteral("get_reserve_history"), &history)
        .forUser(UserAuthority::Scope::WhenNamed);
    // Signed up to its item, the rest after the signature; a booking that
    // names an item must carry the signature.
    router.api(QStringLiteral("app_reserve"), QStringLiteral("save"), &save)
        .mutating()
        .signedWith(SignatureCheck::Scheme::UpToId)
        .signatureRequiredWith("id")
        .unsignedPieces({"time", "shopid", "userid", "uuid"})
        .forUser(UserAuthority::Scope::WhenNamed);
}
