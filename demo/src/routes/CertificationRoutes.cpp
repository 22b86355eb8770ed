// The certification service: the enterprise's certification page by document
// identifier (the profile's "docidcn"), served from certification/<id>.html.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"

#include <QRegularExpression>

namespace {

// Reply used for both a rejected identifier and a missing page, so the client cannot tell the two
// apart; status 404.
DemoReply notFoundPage()
{
    return DemoReply::html(
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width\"><title>认证信息</title></head>"
                       "<body><p style=\"text-align:center;color:#8A8A8A;margin-top:40px\">"
                       "未找到该企业的认证信息</p></body></html>"),
        404);
}

DemoReply certificationPage(const DemoRequest &request, DemoContext &context)
{
    // The identifier becomes part of a file path, so only 1 to 64 letters, digits, underscores and
    // hyphens pass; an empty or absent value fails here too.
    static const QRegularExpression documentId(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    const QString id = request.trimmed(QStringLiteral("dociden"));
    if (!documentId.match(id).hasMatch())
        return notFoundPage();
    const QByteArray page = context.data().bytes(QStringLiteral("certification/%1.html").arg(id));
    // A null result counts as no such page.
    if (page.isNull())
        return notFoundPage();
    return DemoReply::html(QString::fromUtf8(page));
}

} // namespace

DEMO_ROUTES(CertificationRoutes)
{
    // A plain path route, outside the category and method dispatch.
    router.path(QStringLiteral("/dataModuleApiByDocIden.do"), &certificationPage);
}
