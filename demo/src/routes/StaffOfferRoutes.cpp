// The staff desk's offers (editor and manager): create, edit and expire; a
// picture is taken only as StaffPicture allows and is served re-encoded. The
// client's offer lists show them after a refresh, merged with the sample
// offers (StaffOffers).
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "FormCheck.h"
#include "StaffAudit.h"
#include "StaffDesk.h"
#include "StaffOffers.h"
#include "StaffPicture.h"

namespace {

// The title and content limits are used both in the form's maxlength attributes and in fieldsOf.
// kPictureMaxAge is passed to the picture route's maxAge.
constexpr int kMaxTitleLength = 40;
constexpr int kMaxContentLength = 2000;
constexpr int kPictureMaxAge = 3600;

// An id of 0 or less means the offer has no picture and gives an empty string. Otherwise the tag
// points at the public upload route registered at the end of this file.
QString pictureTag(qint64 pictureId)
{
    return pictureId > 0
        ? QStringLiteral("<img class=\"thumb\" src=\"/uploads/staff/%1.jpg\" alt=\"活动图片\">").arg(pictureId)
        : QString();
}

// Shared by create and edit. The first arg call fills %1 and %2. Each following single-argument
// call takes the lowest remaining marker: %3 twice (label and maxlength), then the escaped title,
// %5, the escaped content, and %7, with %8 and %9 filled last. The size limit is whole mebibytes
// from integer division, so 5*1024*1024 shows as 5. The file input is not required, so a save
// without a picture is allowed.
QString offerForm(const StaffSession &session, const QString &action, const QString &title, const QString &content,
                  qint64 pictureId, const QString &button)
{
    return QStringLiteral(
               "<form class=\"stack card\" method=\"post\" action=\"%1\" enctype=\"multipart/form-data\">%2"
               "<label for=\"title\">标题（最多%3字）</label><input type=\"text\" id=\"title\" name=\"title\" "
               "maxlength=\"%3\" value=\"%4\" required>"
               "<label for=\"content\">内容</label><textarea id=\"content\" name=\"content\" maxlength=\"%5\" "
               "required>%6</textarea>"
               "<label for=\"picture\">图片（PNG或JPEG，不超过%7MB）</label>%8"
               "<input type=\"file\" id=\"picture\" name=\"picture\" accept=\"image/png,image/jpeg\">"
               "<p><button type=\"submit\">%9</button></p></form>")
        .arg(action, StaffDesk::csrfField(session))
        .arg(kMaxTitleLength)
        .arg(StaffDesk::escape(title))
        .arg(kMaxContentLength)
        .arg(StaffDesk::escape(content))
        .arg(StaffPicture::kMaxUploadBytes / (1024 * 1024))
        .arg(pictureTag(pictureId), button);
}

// Active offers come first because expired is 0 for them, then newest published_at, with id
// breaking ties. Expired offers stay in the page but get the hidden class. Only active offers get
// the expire form.
DemoReply list(const DemoRequest &, DemoContext &context, const StaffSession &session, const StaffForm &)
{
    QString body = QStringLiteral("<p><a href=\"/staff/offers/new\">新建优惠活动</a></p>");
    const QList<QVariantMap> rows = context.store().rows(
        QStringLiteral("SELECT id, title, picture_id, published_at, updated_at, expired FROM staff_offers"
                       " ORDER BY expired, published_at DESC, id DESC"));
    for (const QVariantMap &row : rows) {
        const QString id = row.value(QStringLiteral("id")).toString();
        const bool expired = row.value(QStringLiteral("expired")).toInt() != 0;
        body += QStringLiteral("<div class=\"card%1\">%2<p><a href=\"/staff/offers/%3\">%4</a>%5</p>"
                               "<p class=\"meta\">发布于 %6 · 更新于 %7</p>%8</div>")
                    .arg(expired ? QStringLiteral(" hidden") : QString(),
                         pictureTag(row.value(QStringLiteral("picture_id")).toLongLong()), id,
                         StaffDesk::escape(row.value(QStringLiteral("title")).toString()),
                         expired ? QStringLiteral("<span class=\"tag off\">已过期</span>")
                                 : QStringLiteral("<span class=\"tag\">进行中</span>"),
                         StaffDesk::timeText(row.value(QStringLiteral("published_at")).toLongLong()),
                         StaffDesk::timeText(row.value(QStringLiteral("updated_at")).toLongLong()),
                         expired ? QString()
                                 : QStringLiteral(
                                       "<form class=\"inline\" method=\"post\" action=\"/staff/offers/%1/expire\">"
                                       "%2<button type=\"submit\" class=\"danger\">结束活动</button></form>")
                                       .arg(id, StaffDesk::csrfField(session)));
    }
    // This message appears only when the table has no rows at all, not when every offer has
    // expired.
    if (rows.isEmpty())
        body += QStringLiteral("<p class=\"card\">还没有在工作台发布的优惠活动</p>");
    return StaffDesk::page(context, QStringLiteral("优惠活动"), body, &session);
}

// Result of fieldsOf. A null problem means the input is valid. Otherwise status is the HTTP code
// for the refusal: 400 for form errors, or the picture's own refusalStatus.
struct Fields
{
    QString title;
    QString content;
    std::optional<StaffPicture> picture;
    QString problem;
    int status = 400;
};

Fields fieldsOf(const StaffForm &form)
{
    // The aggregate leaves picture empty and problem as a null QString, and keeps the default
    // status of 400.
    Fields fields{form.trimmed(QStringLiteral("title")), form.trimmed(QStringLiteral("content")), std::nullopt, {}};
    FormCheck check;
    // Lines::Many lets the content span several lines. The first failing check supplies the single
    // message returned.
    check.name(fields.title, kMaxTitleLength, QStringLiteral("请填写标题"))
        .require(!fields.content.isEmpty(), QStringLiteral("请填写内容"))
        .remark(fields.content, kMaxContentLength, FormCheck::Lines::Many);
    if (check.failed()) {
        fields.problem = check.problem();
        return fields;
    }
    // The picture is examined only after the text fields pass, so each refusal reports one
    // problem. If no file part was sent, picture stays empty, and create and edit treat that as no
    // new picture.
    if (const std::optional<StaffForm::File> file = form.file(QStringLiteral("picture"))) {
        StaffPicture picture = StaffPicture::fromUpload(file->bytes);
        if (!picture.problem.isNull()) {
            fields.problem = picture.problem;
            fields.status = picture.refusalStatus;
        } else
            fields.picture = std::move(picture);
    }
    return fields;
}

// Stores the re-encoded JPEG bytes with their dimensions and returns the new row id. It returns
// nullopt if the insert fails.
std::optional<qint64> storePicture(DemoStore &store, const StaffPicture &picture)
{
    return store.insert(QStringLiteral("INSERT INTO staff_pictures (bytes, content_type, width, height, created_at)"
                                       " VALUES (?, 'image/jpeg', ?, ?, ?)"),
                        {picture.jpeg, picture.width, picture.height, StaffDesk::now()});
}

// A request that is not a POST gets the empty form, with picture id 0 so no thumbnail is shown. A
// POST is validated before the transaction opens, so a rejected form never touches the store.
DemoReply create(const DemoRequest &request, DemoContext &context, const StaffSession &session, const StaffForm &form)
{
    if (!request.isPost())
        return StaffDesk::page(
            context, QStringLiteral("新建优惠活动"),
            offerForm(session, QStringLiteral("/staff/offers/new"), QString(), QString(), 0, QStringLiteral("发布")),
            &session);
    const Fields fields = fieldsOf(form);
    if (!fields.problem.isNull())
        return StaffDesk::refusal(request, context, fields.status, fields.problem, &session);
    DemoStore &store = context.store();
    const qint64 at = StaffDesk::now();
    if (!store.transaction())
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    // A value of 0 means no picture and is stored as picture_id. A failed picture insert gives
    // nullopt, which skips the offer insert and leads to the rollback below. The same `at`
    // timestamp is written to both published_at and updated_at.
    const std::optional<qint64> pictureId =
        fields.picture ? storePicture(store, *fields.picture) : std::optional<qint64>(0);
    const std::optional<qint64> id = pictureId
        ? store.insert(QStringLiteral("INSERT INTO staff_offers (title, content, picture_id, published_at,"
                                      " updated_at, expired) VALUES (?, ?, ?, ?, ?, 0)"),
                       {fields.title, fields.content, *pictureId, at, at})
        : std::nullopt;
    // Short-circuiting means *id is read only once the insert has succeeded. Any failure rolls
    // back both the offer and the picture row inserted just before it.
    if (!id ||
        !StaffAudit::write(store, session.member, QStringLiteral("发布优惠活动"),
                           QStringLiteral("优惠活动 %1").arg(*id), QString(), fields.title) ||
        !store.commit()) {
        store.rollback();
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    }
    return StaffDesk::redirect(QStringLiteral("/staff/offers"));
}

// The lookup does not filter on expired, so ended offers can also be opened and saved. A GET shows
// the stored values, and a POST replaces them.
DemoReply edit(const DemoRequest &request, DemoContext &context, const StaffSession &session, const StaffForm &form)
{
    const std::optional<qint64> id = StaffDesk::idArg(request);
    const std::optional<QVariantMap> before = id
        ? context.store().row(
              QStringLiteral("SELECT title, content, picture_id, expired FROM staff_offers WHERE id = ?"), {*id})
        : std::nullopt;
    if (!before)
        return StaffDesk::refusal(request, context, 404, QStringLiteral("该优惠活动不存在"), &session);
    if (!request.isPost())
        return StaffDesk::page(context, QStringLiteral("编辑优惠活动"),
                               offerForm(session, QStringLiteral("/staff/offers/%1").arg(*id),
                                         before->value(QStringLiteral("title")).toString(),
                                         before->value(QStringLiteral("content")).toString(),
                                         before->value(QStringLiteral("picture_id")).toLongLong(),
                                         QStringLiteral("保存")),
                               &session);
    const Fields fields = fieldsOf(form);
    if (!fields.problem.isNull())
        return StaffDesk::refusal(request, context, fields.status, fields.problem, &session);
    DemoStore &store = context.store();
    if (!store.transaction())
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    // Without a new picture, the stored picture_id is kept. A new picture adds a staff_pictures
    // row, and the previous row is not deleted here.
    const std::optional<qint64> pictureId = fields.picture
        ? storePicture(store, *fields.picture)
        : std::optional<qint64>(before->value(QStringLiteral("picture_id")).toLongLong());
    // Audit text for an edit is the title and the content joined by a full-width colon.
    auto describe = [](const QString &title, const QString &content) { return title + QStringLiteral("：") + content; };
    // Each step runs only if the previous one succeeded. published_at is left untouched, and only
    // updated_at moves.
    const bool ok = pictureId &&
        store.exec(QStringLiteral("UPDATE staff_offers SET title = ?, content = ?, picture_id = ?, updated_at = ?"
                                  " WHERE id = ?"),
                   {fields.title, fields.content, *pictureId, StaffDesk::now(), *id}) &&
        StaffAudit::write(store, session.member, QStringLiteral("编辑优惠活动"), QStringLiteral("优惠活动 %1").arg(*id),
                          describe(before->value(QStringLiteral("title")).toString(),
                                   before->value(QStringLiteral("content")).toString()),
                          describe(fields.title, fields.content)) &&
        store.commit();
    if (!ok) {
        store.rollback();
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    }
    return StaffDesk::redirect(QStringLiteral("/staff/offers"));
}

// Because the lookup requires expired = 0, expiring the same offer a second time gives 404 rather
// than a second audit entry. Opening the transaction is part of the chain here, so a failure to
// open it also goes through rollback.
DemoReply expire(const DemoRequest &request, DemoContext &context, const StaffSession &session, const StaffForm &)
{
    const std::optional<qint64> id = StaffDesk::idArg(request);
    const QVariant title = id
        ? context.store().scalar(QStringLiteral("SELECT title FROM staff_offers WHERE id = ? AND expired = 0"), {*id})
        : QVariant();
    if (!title.isValid())
        return StaffDesk::refusal(request, context, 404, QStringLiteral("该优惠活动不存在或已结束"), &session);
    DemoStore &store = context.store();
    const bool ok = store.transaction() &&
        store.exec(QStringLiteral("UPDATE staff_offers SET expired = 1, updated_at = ? WHERE id = ?"),
                   {StaffDesk::now(), *id}) &&
        StaffAudit::write(store, session.member, QStringLiteral("结束优惠活动"), QStringLiteral("优惠活动 %1").arg(*id),
                          title.toString() + QStringLiteral("（进行中）"),
                          title.toString() + QStringLiteral("（已过期）")) &&
        store.commit();
    if (!ok) {
        store.rollback();
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    }
    return StaffDesk::redirect(QStringLiteral("/staff/offers"));
}

// The pictures are public: customers' clients show them.
DemoReply picture(const DemoRequest &request, DemoContext &context)
{
    // An id that does not parse, or no matching row, leaves the QVariant invalid, and the reply is
    // 404.
    const std::optional<qint64> id = StaffDesk::idArg(request);
    const QVariant bytes = id
        ? context.store().scalar(QStringLiteral("SELECT bytes FROM staff_pictures WHERE id = ?"), {*id})
        : QVariant();
    if (!bytes.isValid())
        return DemoReply::notFound();
    // Every stored picture was inserted as JPEG, so the type is fixed. The nosniff header tells
    // browsers not to guess a different type from the bytes.
    DemoReply reply = DemoReply::bytes(bytes.toByteArray(), "image/jpeg");
    reply.header("X-Content-Type-Options", "nosniff");
    return reply;
}

} // namespace

// Staff pages are guarded by the Offers area. create and edit serve both the form and its POST,
// branching on isPost. The picture route is not guarded. Every id segment is limited to 1 to 18
// digits, which fits in a qint64.
DEMO_ROUTES(StaffOfferRoutes)
{
    using Area = StaffRole::Area;
    router.path(QStringLiteral("/staff/offers"), StaffDesk::guarded(Area::Offers, &list)).mutating();
    router.path(QStringLiteral("/staff/offers/new"), StaffDesk::guarded(Area::Offers, &create)).takesPost();
    router.pathPattern(QStringLiteral("/staff/offers/(\\d{1,18})"), StaffDesk::guarded(Area::Offers, &edit))
        .takesPost();
    router.pathPattern(QStringLiteral("/staff/offers/(\\d{1,18})/expire"), StaffDesk::guarded(Area::Offers, &expire))
        .takesPost();
    router.pathPattern(QStringLiteral("/uploads/staff/(\\d{1,18})\\.jpg"), &picture).maxAge(kPictureMaxAge);
}
