// The staff desk's offers and articles (editor and manager): created, edited
// and ended; a picture is taken only as StaffPicture allows and is served
// re-encoded. The client's offer and article lists and its reader show them
// after a refresh, merged with those of the data files (StaffOffers,
// StaffArticles). One set of handlers serves both kinds: an article has a
// category and a summary besides.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "FormCheck.h"
#include "StaffAudit.h"
#include "StaffDesk.h"
#include "StaffPicture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The length limits appear both in the forms' maxlength attributes and in fieldsOf.
// kCategoriesFile names the data file that the article categories are read from through
// context.data().
constexpr int kMaxTitleLength = 40;
constexpr int kMaxSummaryLength = 120;
constexpr int kMaxContentLength = 5000;
constexpr int kPictureMaxAge = 3600;
constexpr const char *kCategoriesFile = "categories.json";

// Describes one kind of publication. table and path are spliced directly into SQL and URLs, so
// they come only from the two constants below. isArticle adds the category and summary fields and
// columns.
struct Kind
{
    const char *table;
    const char *path;
    const char *noun; // "优惠活动"
    StaffRole::Area area;
    bool isArticle;
};

// These have static lifetime because install captures pointers to them in the route lambdas.
const Kind kOffers{"staff_offers", "/staff/offers", "优惠活动", StaffRole::Area::Offers, false};
const Kind kArticles{"staff_articles", "/staff/articles", "文章", StaffRole::Area::Articles, true};

QString noun(const Kind &kind)
{
    return QString::fromUtf8(kind.noun);
}

// The column order must match the value order built by bound. Edit splits this string on ", " to
// build its SET clause.
QString columns(const Kind &kind)
{
    return kind.isArticle ? QStringLiteral("title, content, picture_id, category_id, summary")
                          : QStringLiteral("title, content, picture_id");
}

// The categories an article may be filed under: those below a top-level one,
// as "parent / name".
QList<QPair<QString, QString>> categories(DemoContext &context)
{
    // The first pass maps every id to its name, so a child resolves its parent's name whatever the
    // order of entries in the file. Ids are read with QJsonValue::toString, so they must be JSON
    // strings.
    const QJsonArray all = context.data().array(QString::fromLatin1(kCategoriesFile));
    QHash<QString, QString> names;
    for (const QJsonValue &value : all)
        names.insert(value.toObject().value(QLatin1String("id")).toString(),
                     value.toObject().value(QLatin1String("category_name")).toString());
    QList<QPair<QString, QString>> list;
    for (const QJsonValue &value : all) {
        const QJsonObject category = value.toObject();
        const QString parent = category.value(QLatin1String("parent_id")).toString();
        // Entries whose parent_id is "0" are top-level and are left out. For example, {id "5",
        // parent "2", name B} and {id "2", parent "0", name A} yield ("5", "A / B"). An unknown
        // parent gives an empty name before the separator.
        if (parent != QLatin1String("0"))
            list.append({category.value(QLatin1String("id")).toString(),
                         names.value(parent) + QStringLiteral(" / ") +
                             category.value(QLatin1String("category_name")).toString()});
    }
    return list;
}

// Same rule as in the list: an id of 0 or less means no picture and gives no tag.
QString pictureTag(qint64 pictureId)
{
    return pictureId > 0
        ? QStringLiteral("<img class=\"thumb\" src=\"/uploads/staff/%1.jpg\" alt=\"图片\">").arg(pictureId)
        : QString();
}

// The editable fields of one publication. category and summary stay empty for offers, and a
// pictureId of 0 means no picture.
struct Values
{
    QString title;
    QString content;
    QString category;
    QString summary;
    qint64 pictureId = 0;
};

// For articles, the select lists every allowed category and marks the stored one as selected. If
// the stored category is not in the list, no option is marked. The arg chain fills %1 and %2, then
// %3, then %4 and %5 (title and extra), then %6, %7 and %8, and %9 and %10 last.
QString form(DemoContext &context, const Kind &kind, const StaffSession &session, const QString &action,
             const Values &values, const QString &button)
{
    QString extra;
    if (kind.isArticle) {
        QString options;
        for (const auto &[id, name] : categories(context))
            options += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                           .arg(StaffDesk::escape(id), id == values.category ? QStringLiteral(" selected") : QString(),
                                StaffDesk::escape(name));
        extra =
            QStringLiteral("<label for=\"category\">栏目</label><select id=\"category\" name=\"category\">%1</select>"
                           "<label for=\"summary\">摘要（最多%2字）</label><input type=\"text\" id=\"summary\" "
                           "name=\"summary\" maxlength=\"%2\" value=\"%3\" required>")
                .arg(options)
                .arg(kMaxSummaryLength)
                .arg(StaffDesk::escape(values.summary));
    }
    return QStringLiteral(
               "<form class=\"stack card\" method=\"post\" action=\"%1\" enctype=\"multipart/form-data\">%2"
               "<label for=\"title\">标题（最多%3字）</label><input type=\"text\" id=\"title\" name=\"title\" "
               "maxlength=\"%3\" value=\"%4\" required>%5"
               "<label for=\"content\">内容</label><textarea id=\"content\" name=\"content\" maxlength=\"%6\" "
               "required>%7</textarea>"
               "<label for=\"picture\">图片（PNG或JPEG，不超过%8MB）</label>%9"
               "<input type=\"file\" id=\"picture\" name=\"picture\" accept=\"image/png,image/jpeg\">"
               "<p><button type=\"submit\">%10</button></p></form>")
        .arg(action, StaffDesk::csrfField(session))
        .arg(kMaxTitleLength)
        .arg(StaffDesk::escape(values.title), extra)
        .arg(kMaxContentLength)
        .arg(StaffDesk::escape(values.content))
        .arg(StaffPicture::kMaxUploadBytes / (1024 * 1024))
        .arg(pictureTag(values.pictureId), button);
}

// The table comes from kind, and the ordering is the same as for offers: active first, then newest
// published, then highest id. Ended items get the hidden class and no expire form.
DemoReply list(DemoContext &context, const Kind &kind, const StaffSession &session)
{
    const QString path = QString::fromLatin1(kind.path);
    QString body = QStringLiteral("<p><a class=\"button\" href=\"%1/new\">新建%2</a></p>").arg(path, noun(kind));
    const QList<QVariantMap> rows =
        context.store().rows(QStringLiteral("SELECT id, title, picture_id, published_at, updated_at, expired FROM %1"
                                            " ORDER BY expired, published_at DESC, id DESC")
                                 .arg(QLatin1String(kind.table)));
    for (const QVariantMap &row : rows) {
        const QString id = row.value(QStringLiteral("id")).toString();
        const bool expired = row.value(QStringLiteral("expired")).toInt() != 0;
        body += QStringLiteral("<div class=\"card publication%1\">%2<div><p><a href=\"%3/%4\">%5</a>%6</p>"
                               "<p class=\"meta\">发布于 %7 · 更新于 %8</p>%9</div></div>")
                    .arg(expired ? QStringLiteral(" hidden") : QString(),
                         pictureTag(row.value(QStringLiteral("picture_id")).toLongLong()), path, id,
                         StaffDesk::escape(row.value(QStringLiteral("title")).toString()),
                         expired ? QStringLiteral("<span class=\"tag off\">已结束</span>")
                                 : QStringLiteral("<span class=\"tag\">发布中</span>"),
                         StaffDesk::timeText(row.value(QStringLiteral("published_at")).toLongLong()),
                         StaffDesk::timeText(row.value(QStringLiteral("updated_at")).toLongLong()),
                         expired ? QString()
                                 : QStringLiteral("<form class=\"inline\" method=\"post\" action=\"%1/%2/expire\">"
                                                  "%3<button type=\"submit\" class=\"danger\">结束发布</button></form>")
                                       .arg(path, id, StaffDesk::csrfField(session)));
    }
    if (rows.isEmpty())
        body += QStringLiteral("<p class=\"card\">还没有在工作台发布的%1</p>").arg(noun(kind));
    return StaffDesk::page(context, noun(kind), body, &session);
}

struct Fields
{
    Values values;
    std::optional<StaffPicture> picture;
    QString problem;
    int status = 400;
};

// All four fields are read for both kinds, but category and summary are checked only for articles,
// and bound drops them for offers. Checks run in the order title, category, summary, content, and
// the first failure is the message returned.
Fields fieldsOf(DemoContext &context, const Kind &kind, const StaffForm &staffForm)
{
    Fields fields;
    fields.values.title = staffForm.trimmed(QStringLiteral("title"));
    fields.values.content = staffForm.trimmed(QStringLiteral("content"));
    fields.values.category = staffForm.trimmed(QStringLiteral("category"));
    fields.values.summary = staffForm.trimmed(QStringLiteral("summary"));
    bool knownCategory = false;
    if (kind.isArticle) {
        // Scans the categories read from the data file. Only an id from that list counts, so a
        // category that was posted but not offered is refused.
        for (const auto &category : categories(context))
            knownCategory = knownCategory || category.first == fields.values.category;
    }
    FormCheck check;
    check.require(!fields.values.title.isEmpty(), QStringLiteral("请填写标题"))
        .text(QStringLiteral("标题"), fields.values.title, kMaxTitleLength, FormCheck::Lines::One)
        .require(!kind.isArticle || knownCategory, QStringLiteral("请选择栏目"));
    if (kind.isArticle)
        check.require(!fields.values.summary.isEmpty(), QStringLiteral("请填写摘要"))
            .text(QStringLiteral("摘要"), fields.values.summary, kMaxSummaryLength, FormCheck::Lines::One);
    check.require(!fields.values.content.isEmpty(), QStringLiteral("请填写内容"))
        .text(QStringLiteral("内容"), fields.values.content, kMaxContentLength, FormCheck::Lines::Many);
    if (check.failed()) {
        fields.problem = check.problem();
        return fields;
    }
    // The picture is examined only once every text field has passed. A missing file part leaves
    // picture empty.
    if (const std::optional<StaffForm::File> file = staffForm.file(QStringLiteral("picture"))) {
        StaffPicture picture = StaffPicture::fromUpload(file->bytes);
        if (!picture.problem.isNull()) {
            fields.problem = picture.problem;
            fields.status = picture.refusalStatus;
        } else {
            fields.picture = std::move(picture);
        }
    }
    return fields;
}

// Values follow the order of columns(). An article gives title, content, pictureId, category,
// summary, and an offer gives only the first three.
QVariantList bound(const Kind &kind, const Values &values, qint64 pictureId)
{
    QVariantList list{values.title, values.content, pictureId};
    if (kind.isArticle)
        list << values.category << values.summary;
    return list;
}

// The summary part appears only when non-empty, so an offer reads "title：content".
QString describe(const Values &values)
{
    return values.title + QStringLiteral("：") +
        (values.summary.isEmpty() ? QString() : values.summary + QStringLiteral("；")) + values.content;
}

DemoReply create(const DemoRequest &request, DemoContext &context, const Kind &kind, const StaffSession &session,
                 const StaffForm &staffForm)
{
    const QString path = QString::fromLatin1(kind.path);
    if (!request.isPost())
        return StaffDesk::page(
            context, QStringLiteral("新建") + noun(kind),
            form(context, kind, session, path + QStringLiteral("/new"), Values(), QStringLiteral("发布")), &session);
    const Fields fields = fieldsOf(context, kind, staffForm);
    if (!fields.problem.isNull())
        return StaffDesk::refusal(request, context, fields.status, fields.problem, &session);
    DemoStore &store = context.store();
    const qint64 at = StaffDesk::now();
    if (!store.transaction())
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    // save is expected to return the new picture id, or nullopt on failure. 0 stands for no
    // picture.
    const std::optional<qint64> pictureId = fields.picture ? fields.picture->save(store, at) : std::optional<qint64>(0);
    // For an article there are 5 bound values plus the two timestamps, 7 in all, so marks becomes
    // six "?, " followed by "?". An offer has 5 values. The literal 0 for expired is appended in
    // the VALUES clause. If the picture save failed, values holds only the two timestamps, but the
    // insert is skipped anyway.
    QVariantList values = pictureId ? bound(kind, fields.values, *pictureId) : QVariantList();
    values << at << at;
    const QString marks = QStringLiteral("?, ").repeated(int(values.size()) - 1) + QStringLiteral("?");
    const std::optional<qint64> id = pictureId
        ? store.insert(QStringLiteral("INSERT INTO %1 (%2, published_at, updated_at, expired) VALUES (%3, 0)")
                           .arg(QLatin1String(kind.table), columns(kind), marks),
                       values)
        : std::nullopt;
    // Any failure here rolls back the new row together with any picture saved for it. The audit's
    // before text is empty because the item is new.
    if (!id ||
        !StaffAudit::write(store, session.member, QStringLiteral("发布") + noun(kind),
                           noun(kind) + QStringLiteral(" %1").arg(*id), QString(), describe(fields.values)) ||
        !store.commit()) {
        store.rollback();
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    }
    return StaffDesk::redirect(path);
}

// Only columns(kind) are selected, so for offers the category_id and summary lookups find nothing
// and become empty strings. The initializer follows the declaration order of Values.
std::optional<Values> find(DemoContext &context, const Kind &kind, qint64 id)
{
    const std::optional<QVariantMap> row = context.store().row(
        QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(columns(kind), QLatin1String(kind.table)), {id});
    if (!row)
        return std::nullopt;
    return Values{row->value(QStringLiteral("title")).toString(), row->value(QStringLiteral("content")).toString(),
                  row->value(QStringLiteral("category_id")).toString(),
                  row->value(QStringLiteral("summary")).toString(),
                  row->value(QStringLiteral("picture_id")).toLongLong()};
}

// The lookup does not filter on expired, so ended items can also be opened and saved.
DemoReply edit(const DemoRequest &request, DemoContext &context, const Kind &kind, const StaffSession &session,
               const StaffForm &staffForm)
{
    const QString path = QString::fromLatin1(kind.path);
    const std::optional<qint64> id = StaffDesk::idArg(request);
    const std::optional<Values> before = id ? find(context, kind, *id) : std::nullopt;
    if (!before)
        return StaffDesk::refusal(request, context, 404, QStringLiteral("该%1不存在").arg(noun(kind)), &session);
    if (!request.isPost())
        return StaffDesk::page(
            context, QStringLiteral("编辑") + noun(kind),
            form(context, kind, session, path + QStringLiteral("/%1").arg(*id), *before, QStringLiteral("保存")),
            &session);
    Fields fields = fieldsOf(context, kind, staffForm);
    if (!fields.problem.isNull())
        return StaffDesk::refusal(request, context, fields.status, fields.problem, &session);
    DemoStore &store = context.store();
    const qint64 at = StaffDesk::now();
    if (!store.transaction())
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    // Without a new picture the old one stays.
    const std::optional<qint64> pictureId =
        fields.picture ? fields.picture->save(store, at) : std::optional<qint64>(before->pictureId);
    // For an article this builds "title = ?, content = ?, picture_id = ?, category_id = ?, summary
    // = ?, ". The trailing ", " is why updated_at follows %2 with no separator. The bound values
    // are then the column values, followed by the timestamp and the id.
    QString assignments;
    for (const QString &column : columns(kind).split(QStringLiteral(", ")))
        assignments += column + QStringLiteral(" = ?, ");
    QVariantList values = pictureId ? bound(kind, fields.values, *pictureId) : QVariantList();
    values << at << *id;
    // Each step runs only if the previous one succeeded, and any failure rolls back the update
    // together with a newly saved picture. published_at is not changed.
    const bool ok = pictureId &&
        store.exec(
            QStringLiteral("UPDATE %1 SET %2updated_at = ? WHERE id = ?").arg(QLatin1String(kind.table), assignments),
            values) &&
        StaffAudit::write(store, session.member, QStringLiteral("编辑") + noun(kind),
                          noun(kind) + QStringLiteral(" %1").arg(*id), describe(*before), describe(fields.values)) &&
        store.commit();
    if (!ok) {
        store.rollback();
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    }
    return StaffDesk::redirect(path);
}

DemoReply expire(const DemoRequest &request, DemoContext &context, const Kind &kind, const StaffSession &session)
{
    const std::optional<qint64> id = StaffDesk::idArg(request);
    // The lookup requires expired = 0, so expiring the same item again gives 404 and writes no
    // second audit entry.
    const QVariant title = id
        ? context.store().scalar(
              QStringLiteral("SELECT title FROM %1 WHERE id = ? AND expired = 0").arg(QLatin1String(kind.table)), {*id})
        : QVariant();
    if (!title.isValid())
        return StaffDesk::refusal(request, context, 404, QStringLiteral("该%1不存在或已结束").arg(noun(kind)),
                                  &session);
    DemoStore &store = context.store();
    const bool ok = store.transaction() &&
        store.exec(
            QStringLiteral("UPDATE %1 SET expired = 1, updated_at = ? WHERE id = ?").arg(QLatin1String(kind.table)),
            {StaffDesk::now(), *id}) &&
        StaffAudit::write(store, session.member, QStringLiteral("结束") + noun(kind),
                          noun(kind) + QStringLiteral(" %1").arg(*id), title.toString() + QStringLiteral("（发布中）"),
                          title.toString() + QStringLiteral("（已结束）")) &&
        store.commit();
    if (!ok) {
        store.rollback();
        return StaffDesk::refusal(request, context, 500, QStringLiteral("服务器内部错误"), &session);
    }
    return StaffDesk::redirect(QString::fromLatin1(kind.path));
}

// The pictures are public: customers' clients show them.
DemoReply picture(const DemoRequest &request, DemoContext &context)
{
    // An id that does not parse, or a missing row, gives 404. The bytes are served as image/jpeg
    // with nosniff, so browsers do not guess another type.
    const std::optional<qint64> id = StaffDesk::idArg(request);
    const QVariant bytes = id
        ? context.store().scalar(QStringLiteral("SELECT bytes FROM staff_pictures WHERE id = ?"), {*id})
        : QVariant();
    if (!bytes.isValid())
        return DemoReply::notFound();
    DemoReply reply = DemoReply::bytes(bytes.toByteArray(), "image/jpeg");
    reply.header("X-Content-Type-Options", "nosniff");
    return reply;
}

// Registers the four staff routes for one kind. Each lambda adapts the four-argument handler shape
// that guarded takes to the functions above, which take a Kind. The pointer k is captured, so kind
// must outlive the router.
void install(DemoRouter &router, const Kind &kind)
{
    const QString path = QString::fromLatin1(kind.path);
    const Kind *k = &kind;
    router
        .path(path,
              StaffDesk::guarded(kind.area,
                                 [k](const DemoRequest &, DemoContext &context, const StaffSession &session,
                                     const StaffForm &) { return list(context, *k, session); }))
        .mutating();
    router
        .path(path + QStringLiteral("/new"),
              StaffDesk::guarded(kind.area,
                                 [k](const DemoRequest &request, DemoContext &context, const StaffSession &session,
                                     const StaffForm &form) { return create(request, context, *k, session, form); }))
        .takesPost();
    router
        .pathPattern(
            path + QStringLiteral("/(\\d{1,18})"),
            StaffDesk::guarded(kind.area,
                               [k](const DemoRequest &request, DemoContext &context, const StaffSession &session,
                                   const StaffForm &form) { return edit(request, context, *k, session, form); }))
        .takesPost();
    router
        .pathPattern(
            path + QStringLiteral("/(\\d{1,18})/expire"),
            StaffDesk::guarded(kind.area,
                               [k](const DemoRequest &request, DemoContext &context, const StaffSession &session,
                                   const StaffForm &) { return expire(request, context, *k, session); }))
        .takesPost();
}

} // namespace

// Both kinds share the handlers but get their own paths and access areas. The public picture route
// is registered only once here, because offers and articles both store their pictures in
// staff_pictures.
DEMO_ROUTES(StaffPublicationRoutes)
{
    install(router, kOffers);
    install(router, kArticles);
    router.pathPattern(QStringLiteral("/uploads/staff/(\\d{1,18})\\.jpg"), &picture).maxAge(kPictureMaxAge);
}
