// The enterprise's articles: category lists and the newest list (offset
// paging), the article pages the reader shows, and the pictures they use,
// drawn here rather than stored. Articles staff publish on the desk
// (StaffArticles) are merged with those of the data file.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "PageQuery.h"
#include "StaffArticles.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <optional>

namespace {

constexpr const char *kArticlesFile = "articles/articles.json";
// Default page size handed to PageQuery::byStart for both article lists.
constexpr int kDefaultLimit = 10;
// Upper bound on the page size a request may ask for.
constexpr int kMaxLimit = 50;
// Picture hosts: the page links its pictures through a host whose labels the
// client checks (setting IMAGE_HOST_LABEL); "localhost" resolves everywhere.
constexpr const char *kImageHostName = "localhost";
// Seconds of caching, set on each picture reply and on both picture routes.
constexpr int kPictureMaxAge = 3600;

QString origin(const DemoRequest &request)
{
    const QString host = request.host().isEmpty() ? QStringLiteral("127.0.0.1") : request.host();
    return QStringLiteral("http://") + host;
}

QString portSuffix(const DemoRequest &request)
{
    const QString host = request.host();
    const int colon = int(host.lastIndexOf(QLatin1Char(':')));
    return colon > 0 && !host.endsWith(QLatin1Char(']')) ? host.mid(colon) : QString();
}

// Rebuilt on every call: staff records from the store, then the data file's entries, sorted by
// last_update_date with the highest first. The field is text holding epoch seconds; text that is
// not a number converts to 0 and sorts last. The stable sort keeps staff articles ahead of file
// articles with the same time.
QList<QJsonObject> articles(DemoContext &context)
{
    QList<QJsonObject> list = StaffArticles::records(context.store());
    for (const QJsonValue &v : context.data().array(QString::fromLatin1(kArticlesFile)))
        list.append(v.toObject());
    // Newest first.
    std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QLatin1String("last_update_date")).toString().toLongLong() >
            b.value(QLatin1String("last_update_date")).toString().toLongLong();
    });
    return list;
}

// Linear search over the freshly merged list. When an id appears more than once, the first match
// in newest-first order wins.
std::optional<QJsonObject> findArticle(DemoContext &context, const QString &id)
{
    for (const QJsonObject &a : articles(context))
        if (a.value(QLatin1String("id")).toString() == id)
            return a;
    return std::nullopt;
}

QString pictureKind(const QJsonObject &article)
{
    return article.value(QLatin1String("picture")).toString();
}

// Shapes one article into the list item the client reads. Id, category, title, summary, views and
// the time are copied; every other field is a fixed value. Both dates come from last_update_date:
// the raw seconds text, and the same seconds formatted as yyyy-MM-dd HH:mm:ss in local time.
QJsonObject listEntry(const QJsonObject &a, const QString &vantaId, const DemoRequest &request)
{
    const QString id = a.value(QLatin1String("id")).toString();
    const QString kind = pictureKind(a);
    const QString picturePath = a.value(QLatin1String("image_path")).toString();
    const QString seconds = a.value(QLatin1String("last_update_date")).toString();
    const QString date =
        QDateTime::fromSecsSinceEpoch(seconds.toLongLong()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QJsonObject e;
    e.insert(QStringLiteral("id"), id);
    e.insert(QStringLiteral("vanta_id"), vantaId);
    e.insert(QStringLiteral("category_id"), a.value(QLatin1String("category_id")));
    e.insert(QStringLiteral("title"), a.value(QLatin1String("title")));
    e.insert(QStringLiteral("summary"), a.value(QLatin1String("summary")));
    e.insert(QStringLiteral("views"), a.value(QLatin1String("views")));
    e.insert(QStringLiteral("last_update_date"), seconds);
    e.insert(QStringLiteral("create_date"), date);
    e.insert(QStringLiteral("create_user"), QStringLiteral("鹿鸣汽车"));
    e.insert(QStringLiteral("create_user_id"), QStringLiteral("1"));
    e.insert(QStringLiteral("last_update_user"), QStringLiteral("鹿鸣汽车"));
    e.insert(QStringLiteral("last_update_user_id"), QStringLiteral("1"));
    e.insert(QStringLiteral("comment"), QStringLiteral("0"));
    e.insert(QStringLiteral("digest"), QStringLiteral("0"));
    e.insert(QStringLiteral("edition_count"), QStringLiteral("1"));
    e.insert(QStringLiteral("excellent"), QStringLiteral("0"));
    e.insert(QStringLiteral("original"), QStringLiteral("1"));
    e.insert(QStringLiteral("reference"), QStringLiteral(""));
    e.insert(QStringLiteral("status"), QStringLiteral("1"));
    e.insert(QStringLiteral("support_count"), QStringLiteral("0"));
    // Thumbnail choice: a staff upload path wins. Otherwise an article with a picture kind links
    // to the drawn thumbnail /uploads/thumbs/<id>.jpg, which thumbnail() serves. With neither, the
    // field stays empty.
    e.insert(QStringLiteral("image_url"),
             !picturePath.isEmpty() ? origin(request) + picturePath
                 : kind.isEmpty()   ? QString()
                                    : origin(request) + QStringLiteral("/uploads/thumbs/%1.jpg").arg(id));
    return e;
}

// Shared by both list operations. A null categoryId means no filter. Any other value, the empty
// string included, must equal the article's category_id exactly.
DemoReply page(const DemoRequest &request, DemoContext &context, const QString &categoryId)
{
    const QString vantaId = context.vantaIdOf(request);
    if (!context.isEnterprise(vantaId))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    // An invalid paging request is refused with the problem PageQuery reports.
    const PageQuery slice = PageQuery::byStart(request, kDefaultLimit, kMaxLimit);
    if (!slice.isValid())
        return DemoReply::failure(slice.problem());
    QJsonArray list;
    qint64 index = 0;
    // Offset paging over the filtered sequence. The index counts only articles that pass the
    // category filter, so with offset 10 and count 10 the 11th to 20th matches are returned. The
    // loop stops once the page is full.
    for (const QJsonObject &a : articles(context)) {
        if (!categoryId.isNull() && a.value(QLatin1String("category_id")).toString() != categoryId)
            continue;
        if (index++ < slice.offset())
            continue;
        if (list.size() >= slice.count())
            break;
        // vanta_id echoes the requester's id, trimmed, rather than a value stored with the
        // article.
        list.append(listEntry(a, vantaId.trimmed(), request));
    }
    return DemoReply::success(QJsonObject{{QStringLiteral("articlelist"), list}});
}

DemoReply categoryList(const DemoRequest &request, DemoContext &context)
{
    const QString category = request.trimmed(QStringLiteral("category_id"));
    // A request without category_id becomes an empty, non-null filter. It matches only articles
    // whose category_id is empty or absent, never the unfiltered list that newestList gets.
    return page(request, context, category.isNull() ? QString(QLatin1String("")) : category);
}

DemoReply newestList(const DemoRequest &request, DemoContext &context)
{
    return page(request, context, QString());
}

QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

// The summary is always the first paragraph. Staff articles, those with a content field, add each
// non-blank line of content, trimmed. File articles get two fixed closing paragraphs.
QStringList bodyParagraphs(const QJsonObject &a)
{
    const QString summary = a.value(QLatin1String("summary")).toString();
    // A staff article: its summary, then its own paragraphs.
    if (a.contains(QLatin1String("content"))) {
        QStringList paragraphs{summary};
        for (const QString &line : a.value(QLatin1String("content")).toString().split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                paragraphs << line.trimmed();
        }
        return paragraphs;
    }
    return {
        summary,
        QStringLiteral("鹿鸣汽车集团始终坚持“诚信为本、客户至上”的经营理念，为每一位车主提供专业、透明、贴心的服务。"),
        QStringLiteral("如需了解更多详情，欢迎到店咨询，或拨打客服热线 400-820-1024。我们的服务顾问将竭诚为您服务。")};
}

// Both the article lookup and the enterprise check must pass. Either failure gives the same 404
// page, so the reply does not say which one failed.
DemoReply articlePage(const DemoRequest &request, DemoContext &context)
{
    const std::optional<QJsonObject> article = findArticle(context, request.trimmed(QStringLiteral("article_id")));
    if (!article || !context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::html(
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>文章不存在</title></head>"
                           "<body style=\"font-family:sans-serif;color:#555;text-align:center;"
                           "padding-top:120px\">文章不存在或已删除</body></html>"),
            404);
    const QJsonObject &a = *article;
    const QString id = a.value(QLatin1String("id")).toString();
    // Shown to the minute, from the same seconds field the lists use.
    const QString date =
        QDateTime::fromSecsSinceEpoch(a.value(QLatin1String("last_update_date")).toString().toLongLong())
            .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QString html;
    html +=
        QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
            "<title>%1</title><style>"
            "body{margin:0;padding:14px 14px 28px;font-family:'Noto Sans CJK SC',sans-serif;color:#222;background:#fff}"
            "h1{font-size:19px;line-height:1.4;margin:0 0 6px}"
            ".meta{font-size:12px;color:#8a8a8a;margin-bottom:12px}"
            "p{font-size:15px;line-height:1.7;margin:0 0 12px}"
            "a.pic{display:block;margin:0 0 6px}a.pic img{width:100%;border-radius:4px;display:block}"
            ".hint{font-size:12px;color:#8a8a8a;text-align:center;margin-bottom:14px}"
            "</style></head><body>")
            .arg(escapeHtml(a.value(QLatin1String("title")).toString()));
    html += QStringLiteral("<h1>%1</h1><div class=\"meta\">鹿鸣汽车 · %2 · 浏览 %3</div>")
                .arg(escapeHtml(a.value(QLatin1String("title")).toString()), date,
                     escapeHtml(a.value(QLatin1String("views")).toString()));
    const QStringList paragraphs = bodyParagraphs(a);
    // Only the first paragraph precedes the picture. value(0) gives an empty text if the list were
    // ever empty.
    html += QStringLiteral("<p>%1</p>").arg(escapeHtml(paragraphs.value(0)));
    const QString staffPicture = a.value(QLatin1String("image_path")).toString();
    // File articles use the drawn picture /uploads/articles/<id>.jpg, which articlePicture()
    // serves.
    const QString picturePath =
        staffPicture.isEmpty() ? QStringLiteral("/uploads/articles/%1.jpg").arg(id) : staffPicture;
    // The link goes to kImageHostName plus the request's port, while the img loads from the
    // request's own origin. %3 appears twice, so both use the same path. The multi-argument arg
    // fills every marker in one pass, so a '%' inside the path or host is not expanded again.
    html += QStringLiteral("<a class=\"pic\" id=\"picture\" href=\"http://%1%2%3\"><img src=\"%4%3\" alt=\"\"></a>"
                           "<div class=\"hint\">点击图片查看大图</div>")
                .arg(QString::fromLatin1(kImageHostName), portSuffix(request), picturePath, origin(request));
    // The remaining paragraphs follow the picture, each escaped.
    for (int i = 1; i < paragraphs.size(); ++i)
        html += QStringLiteral("<p>%1</p>").arg(escapeHtml(paragraphs.at(i)));
    html += QStringLiteral("</body></html>");
    return DemoReply::html(html);
}

// ---- pictures ----

QColor hueFor(const QString &id, int shift)
{
    // Hue from the id's hash, moved 67 degrees per shift step, so shifts 0, 1 and 2 give distinct
    // sky and car colours. The modulo keeps it within 0–359. Saturation and value are fixed, so
    // only the hue changes between ids.
    const int h = int((qHash(id) + uint(shift) * 67u) % 360u);
    return QColor::fromHsv(h, 110, 225);
}

// A calm drawing of a car on a road under a sky; the colours follow the id.
QImage drawPicture(const QString &id, const QSize &size)
{
    // RGB32 has no alpha and the image starts uninitialised, so the sky fill must cover the whole
    // rect before anything else is drawn.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, hueFor(id, 0).lighter(120));
    sky.setColorAt(1, hueFor(id, 1));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    // Sun disc: radius 12% of the shorter side, half-transparent white.
    p.drawEllipse(QPointF(w * 0.78, h * 0.22), qMin(w, h) * 0.12, qMin(w, h) * 0.12);
    p.setBrush(QColor(0x4A, 0x4F, 0x57));
    // Road band over the bottom 28% of the height.
    p.drawRect(QRectF(0, h * 0.72, w, h * 0.28));
    p.setBrush(QColor(255, 255, 255, 160));
    // Lane dashes every 22% of the width, each 10% wide and at least one pixel tall.
    for (qreal x = w * 0.05; x < w; x += w * 0.22)
        p.drawRect(QRectF(x, h * 0.85, w * 0.1, qMax<qreal>(1, h * 0.02)));
    // The car, sized by the shorter side so tall pictures show it whole.
    const qreal cw = qMin(w * 0.7, h * 1.2);
    // With 240x120: cw = min(168, 144) = 144, ch ≈ 46.1 and cx = 48, so the car is centred. The
    // wheel centres land at 74% of the height, just inside the road band, which starts at 72%.
    const qreal ch = cw * 0.32;
    const qreal cx = (w - cw) / 2;
    const qreal cy = h * 0.74 - ch;
    QPainterPath body;
    // The body takes the lower 60% of the car's box. The cabin's base sits at 42%, a little inside
    // the body, so the united path has no gap.
    body.addRoundedRect(QRectF(cx, cy + ch * 0.4, cw, ch * 0.6), ch * 0.15, ch * 0.15);
    QPainterPath cabin;
    cabin.moveTo(cx + cw * 0.2, cy + ch * 0.42);
    cabin.lineTo(cx + cw * 0.32, cy);
    cabin.lineTo(cx + cw * 0.68, cy);
    cabin.lineTo(cx + cw * 0.82, cy + ch * 0.42);
    cabin.closeSubpath();
    p.setBrush(hueFor(id, 2).darker(160));
    p.drawPath(body.united(cabin));
    p.setBrush(QColor(220, 235, 245));
    p.drawRect(QRectF(cx + cw * 0.34, cy + ch * 0.08, cw * 0.14, ch * 0.3));
    p.drawRect(QRectF(cx + cw * 0.52, cy + ch * 0.08, cw * 0.14, ch * 0.3));
    p.setBrush(QColor(0x22, 0x22, 0x22));
    for (qreal x : {0.22, 0.78})
        p.drawEllipse(QPointF(cx + cw * x, cy + ch), ch * 0.22, ch * 0.22);
    // Ends painting before the image is returned, so the painter no longer holds it.
    p.end();
    return image;
}

// Encodes in memory through a QBuffer over the returned array. Quality 88 is passed for both
// formats.
QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 88);
    return bytes;
}

DemoReply pictureReply(const QImage &image, const QString &extension)
{
    // Any extension other than "png" is served as JPEG; the routes only let jpg or png through.
    const bool png = extension == QLatin1String("png");
    DemoReply reply = DemoReply::bytes(encode(image, png ? "PNG" : "JPG"), png ? "image/png" : "image/jpeg");
    reply.setMaxAge(kPictureMaxAge);
    return reply;
}

// The list thumbnails come in several shapes: wide, tall, square (scaled into
// the row's box), small (shown as they are) and broken (bytes that are no
// picture).
DemoReply thumbnail(const DemoRequest &request, DemoContext &context)
{
    // The path arguments are the route's captures: the digit id, then the extension.
    const QString id = request.pathArgs().value(0);
    const std::optional<QJsonObject> article = findArticle(context, id);
    if (!article)
        return DemoReply::notFound();
    const QString kind = pictureKind(*article);
    // Broken thumbnails are plain text bytes labelled image/jpeg, so clients receive a picture
    // that fails to decode.
    if (kind == QLatin1String("broken"))
        return DemoReply::bytes(QByteArrayLiteral("this picture was lost in an upload"), "image/jpeg");
    // 240x120 is the wide shape. An article with no kind, or with a kind not listed here, gets
    // 404.
    QSize size(240, 120);
    if (kind == QLatin1String("tall"))
        size = QSize(90, 180);
    else if (kind == QLatin1String("square"))
        size = QSize(200, 200);
    else if (kind == QLatin1String("small"))
        size = QSize(80, 40);
    else if (kind != QLatin1String("wide"))
        return DemoReply::notFound();
    return pictureReply(drawPicture(id, size), request.pathArgs().value(1));
}

// A picture inside an article, and its larger form "<name>_s.<ext>".
DemoReply articlePicture(const DemoRequest &request, DemoContext &context)
{
    // Captures: the id, the optional "_s" marker (empty when absent), and the extension.
    const QString id = request.pathArgs().value(0);
    if (!findArticle(context, id))
        return DemoReply::notFound();
    // The "_s" form is 300x225 and the inline one 292x164. Both are drawn from the same id, so
    // their colours match.
    const bool large = !request.pathArgs().value(1).isEmpty();
    return pictureReply(drawPicture(id, large ? QSize(300, 225) : QSize(292, 164)), request.pathArgs().value(2));
}

} // namespace

DEMO_ROUTES(ContentRoutes)
{
    router.api(QStringLiteral("article"), QStringLiteral("list"), &categoryList);
    router.api(QStringLiteral("article"), QStringLiteral("new"), &newestList);
    router.api(QStringLiteral("article"), QStringLiteral("view2"), &articlePage);
    // The patterns allow only digit ids and jpg or png, so the handlers never see other names.
    router.pathPattern(QStringLiteral("/uploads/thumbs/(\\d+)\\.(jpg|png)"), &thumbnail).maxAge(kPictureMaxAge);
    router.pathPattern(QStringLiteral("/uploads/articles/(\\d+)(_s)?\\.(jpg|png)"), &articlePicture)
        .maxAge(kPictureMaxAge);
}
