// The enterprise's offers: the current ones and, with "isexpired=1", the
// expired ones, five a page by page number from 1; the offers' pictures; and
// the page a link offer opens. Offers come from promotions/offers.json, their
// times relative to now ("days_ago" published, "ends_in_days" until the end,
// negative once over), so the sample stays current, and from the staff desk
// (StaffOffers), merged with them.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "PageQuery.h"
#include "StaffOffers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace {

constexpr const char *kOffersFile = "promotions/offers.json";
constexpr const char *kPictureDir = "promotions/pictures/";
// Default page length given to PageQuery::byPage.
constexpr int kDefaultCount = 5;
// Upper bound on the page length a request may ask for.
constexpr int kMaxCount = 20;
constexpr int kPictureMaxAge = 3600;
// Seconds per day, used to turn days_ago into a publish time.
constexpr qint64 kDay = 24 * 3600;

QString origin(const DemoRequest &request)
{
    const QString host = request.host().isEmpty() ? QStringLiteral("127.0.0.1") : request.host();
    return QStringLiteral("http://") + host;
}

// File offers are split on ends_in_days: below 0 is expired, and 0 or more (a missing value reads
// as 0) is current. StaffOffers filters staff offers against the current time. Sorting by
// ascending days_ago puts the newest first, and the stable sort keeps staff offers ahead on ties.
QList<QJsonObject> offers(DemoContext &context, bool expired)
{
    QList<QJsonObject> list = StaffOffers::records(context.store(), expired, QDateTime::currentSecsSinceEpoch());
    for (const QJsonValue &v : context.data().array(QString::fromLatin1(kOffersFile))) {
        const QJsonObject o = v.toObject();
        if ((o.value(QLatin1String("ends_in_days")).toInt() < 0) == expired)
            list.append(o);
    }
    // Newest first.
    std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QLatin1String("days_ago")).toDouble() < b.value(QLatin1String("days_ago")).toDouble();
    });
    return list;
}

// Type 1 offers are links: they get a url to their link page and an empty articleid. Other types
// carry articleid and an empty url. image_url prefers a staff upload path, then a named picture
// under /uploads/promotions/, else stays empty.
QJsonObject offerEntry(const QJsonObject &o, const DemoRequest &request, qint64 now)
{
    const QString id = o.value(QLatin1String("id")).toString();
    const QString picture = o.value(QLatin1String("picture")).toString();
    const QString picturePath = o.value(QLatin1String("image_path")).toString();
    const bool link = o.value(QLatin1String("type")).toInt() == 1;
    // Now minus days_ago days, with fractions allowed: days_ago 1.5 subtracts 129600 s. The
    // publish time sent is then rounded down to the whole minute, so requests within the same
    // minute agree.
    const qint64 published = now - qint64(o.value(QLatin1String("days_ago")).toDouble() * kDay);
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("type"), QString::number(o.value(QLatin1String("type")).toInt())},
        {QStringLiteral("title"), o.value(QLatin1String("title"))},
        {QStringLiteral("content"), o.value(QLatin1String("content"))},
        {QStringLiteral("views"), QString::number(o.value(QLatin1String("views")).toInt())},
        {QStringLiteral("publish_time"), QString::number(published - published % 60)},
        {QStringLiteral("articleid"), link ? QString() : o.value(QLatin1String("articleid")).toString()},
        {QStringLiteral("url"),
         link ? origin(request) + QStringLiteral("/promotions/offers/%1.html").arg(id) : QString()},
        {QStringLiteral("image_url"),
         !picturePath.isEmpty()  ? origin(request) + picturePath
             : picture.isEmpty() ? QString()
                                 : origin(request) + QStringLiteral("/uploads/promotions/") + picture},
    };
}

DemoReply offerList(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    // An invalid page request is refused with the problem PageQuery reports.
    const PageQuery slice = PageQuery::byPage(request, kDefaultCount, kMaxCount);
    if (!slice.isValid())
        return DemoReply::failure(slice.problem());
    // isexpired may be absent, "0" or "1"; absent and "0" both list current offers.
    const QString expired = request.trimmed(QStringLiteral("isexpired"));
    if (!expired.isNull() && expired != QLatin1String("0") && expired != QLatin1String("1"))
        return DemoReply::failure(QStringLiteral("isexpired 只能是 0 或 1"));

    // Read once, so every entry on the page shares the same now.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QList<QJsonObject> all = offers(context, expired == QLatin1String("1"));
    QJsonArray list;
    // A start at or past the end of the list yields an empty array, not a failure.
    for (qint64 i = slice.offset(); i < all.size() && list.size() < slice.count(); ++i)
        list.append(offerEntry(all.at(i), request, now));
    return DemoReply::success(list);
}

DemoReply picture(const DemoRequest &request, DemoContext &context)
{
    // The route lets only lowercase letters and underscores through as the name, which maps to
    // promotions/pictures/<name>.png in the data folder.
    const QByteArray bytes =
        context.data().bytes(QString::fromLatin1(kPictureDir) + request.pathArgs().value(0) + QStringLiteral(".png"));
    if (bytes.isNull())
        return DemoReply::notFound();
    DemoReply reply = DemoReply::bytes(bytes, "image/png");
    reply.setMaxAge(kPictureMaxAge);
    return reply;
}

// The page a link offer opens in the browser.
DemoReply linkPage(const DemoRequest &request, DemoContext &context)
{
    // The route captures only digits, so the id converts to a number for the staff lookup. The
    // file's offers come first, so when an id exists in both, the file offer's page is shown.
    const QString id = request.pathArgs().value(0);
    QJsonArray all = context.data().array(QString::fromLatin1(kOffersFile));
    if (const std::optional<QJsonObject> staffOffer =
            StaffOffers::find(context.store(), id.toLongLong(), QDateTime::currentSecsSinceEpoch()))
        all.append(*staffOffer);
    for (const QJsonValue &v : all) {
        const QJsonObject o = v.toObject();
        // Only link offers (type 1) have a page; any other id falls through to 404.
        if (o.value(QLatin1String("id")).toString() != id || o.value(QLatin1String("type")).toInt() != 1)
            continue;
        // Title and content are escaped before insertion; the title fills both %1 markers.
        const QString title = o.value(QLatin1String("title")).toString().toHtmlEscaped();
        const QString content = o.value(QLatin1String("content")).toString().toHtmlEscaped();
        return DemoReply::html(
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                           "<title>%1</title></head><body style=\"margin:0;padding:20px;"
                           "font-family:'Noto Sans CJK SC',sans-serif;color:#222\">"
                           "<h1 style=\"font-size:22px;color:#1F4E8C\">%1</h1>"
                           "<p style=\"font-size:16px;line-height:1.7\">%2</p>"
                           "<p style=\"font-size:14px;color:#8A8A8A\">报名与咨询：400-820-1024</p></body></html>")
                .arg(title, content));
    }
    return DemoReply::notFound();
}

} // namespace

DEMO_ROUTES(PromotionRoutes)
{
    router.api(QStringLiteral("app_promotion"), QStringLiteral("get_image"), &offerList);
    // The name capture is limited to lowercase letters and underscores.
    router.pathPattern(QStringLiteral("/uploads/promotions/([a-z_]+)\\.png"), &picture).maxAge(kPictureMaxAge);
    router.pathPattern(QStringLiteral("/promotions/offers/(\\d+)\\.html"), &linkPage);
}
