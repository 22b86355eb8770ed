/*
 * Decides whether a request may act for the user it names. check reads the named user id and the
 * bearer token, looks the token up through SessionTokens, and refuses unless the token belongs to
 * that very user. On success it renews the session.
 */
#include "UserAuthority.h"

#include "DemoContext.h"
#include "DemoRequest.h"
#include "SessionTokens.h"

#include <QDateTime>

QString UserAuthority::namedUser(const DemoRequest &request)
{
    const QString id = request.trimmed(QStringLiteral("userid"));
    // Any of these three spellings counts as no user, so a WhenNamed request with "null" goes on
    // as the device or a guest.
    if (id.isEmpty() || id == QLatin1String("(null)") || id == QLatin1String("null"))
        return QStringLiteral("");
    return id;
}

QString UserAuthority::bearerToken(const DemoRequest &request)
{
    const QByteArray header = request.header("Authorization").trimmed();
    const qsizetype space = header.indexOf(' ');
    // A header with no space, or whose first word is not Bearer in some letter case, gives a null
    // token. For example "bearer abc" gives "abc".
    if (space < 0 || header.left(space).compare("Bearer", Qt::CaseInsensitive) != 0)
        return QString();
    return QString::fromLatin1(header.mid(space + 1).trimmed());
}

DemoReply UserAuthority::refusal()
{
    return DemoReply::failure(QStringLiteral("请先登录"), kRefusalStatus);
}

std::optional<DemoReply> UserAuthority::check(const DemoRequest &request, DemoContext &context, Scope scope)
{
    if (scope == Scope::None)
        return std::nullopt;
    const QString named = namedUser(request);
    if (named.isEmpty()) {
        if (scope == Scope::WhenNamed)
            return std::nullopt;
        return refusal();
    }
    bool ok = false;
    const qint64 userId = named.toLongLong(&ok);
    const QString token = bearerToken(request);
    // An id such as "12a" fails toLongLong and gets the same refusal as a missing token.
    if (!ok || token.isEmpty())
        return refusal();
    SessionTokens sessions(context.store(), context.config().sessionLifetimeSecs);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const std::optional<qint64> holder = sessions.userOf(token, now);
    // An unknown or expired token and another user's token get one and the same refusal.
    if (!holder || *holder != userId)
        return refusal();
    sessions.touch(token, now);
    return std::nullopt;
}
