/*
 * Drives the staff desk over HTTP with a QNetworkAccessManager whose cookie jar neither stores nor
 * sends cookies, so each request carries only the session cookie the caller passes in. Every call
 * builds its request with make, sends it, and blocks in finish until the reply ends or kWaitMs
 * passes. finish returns an Answer holding the status, body, Location, Content-Type and each
 * Set-Cookie line. logIn chains a form fetch with a post that reuses that form's login cookie and
 * csrf token. The Answer helpers pull a cookie value or the token out of a reply so later calls
 * can send them.
 */
#pragma once

#include <QByteArray>
#include <QHttpMultiPart>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPair>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QString>
#include <QUrl>
#include <memory>

// The staff desk seen as a browser sees it, over loopback: pages and form
// posts with the session cookie the test chooses to send (none, a stale one,
// another account's), so that each refusal can be provoked on purpose.
class StaffDeskClient
{
public:
    // The longest time finish waits for one reply; past it, the Answer comes back with status 0
    // and an empty body.
    static constexpr int kWaitMs = 20000;

    // A finished reply copied out into plain values, so it outlives the reply that finish deletes.
    struct Answer
    {
        int status = 0;
        QByteArray body;
        QList<QByteArray> cookies; // Set-Cookie lines
        QByteArray location;
        QByteArray contentType;

        QString text() const { return QString::fromUtf8(body); }
        // The value a Set-Cookie line gives the cookie, or a null text.
        QString cookie(const char *name) const
        {
            // Matches the name followed by '=', so a cookie whose name only starts with the same
            // letters does not match. For example, for the line lumenar_staff=ab12; Path=/;
            // HttpOnly, cookie("lumenar_staff") gives ab12.
            for (const QByteArray &line : cookies) {
                if (line.startsWith(QByteArray(name) + '='))
                    return QString::fromLatin1(line.mid(qsizetype(qstrlen(name)) + 1).split(';').value(0));
            }
            return QString();
        }
        // The form token the page's forms carry.
        QString csrf() const
        {
            // Takes the first csrf field only, and only when its value is lower-case hex; with no
            // match, captured gives a null text.
            static const QRegularExpression field(QStringLiteral("name=\"csrf\" value=\"([0-9a-f]+)\""));
            return field.match(text()).captured(1);
        }
    };

    using Fields = QList<QPair<QString, QString>>;

    explicit StaffDeskClient(const QString &origin)
        : m_origin(origin)
    {
        // Cookies go only where a test puts them.
        m_network.setCookieJar(new NoCookies);
    }

    // The login form, then its post with the form's own token: the answer
    // carries the session cookie on success.
    Answer logIn(const QString &name, const QString &password)
    {
        // The form page must be fetched first: its answer supplies the login cookie and the token
        // that the post has to send together.
        const Answer form = get(QStringLiteral("/staff/login"));
        // make is given no cookie, so only the login cookie set by hand goes with the post.
        QNetworkRequest request = make(QStringLiteral("/staff/login"), QString());
        request.setRawHeader("Cookie", "lumenar_staff_login=" + form.cookie("lumenar_staff_login").toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        return finish(m_network.post(request,
                                     encode({{QStringLiteral("csrf"), form.csrf()},
                                             {QStringLiteral("name"), name},
                                             {QStringLiteral("password"), password}})));
    }

    Answer get(const QString &path, const QString &cookie = QString(), const QByteArray &accept = {})
    {
        QNetworkRequest request = make(path, cookie);
        if (!accept.isEmpty())
            request.setRawHeader("Accept", accept);
        return finish(m_network.get(request));
    }

    // A urlencoded form post; a null csrf sends no token at all.
    Answer post(const QString &path, const QString &cookie, const QString &csrf, Fields fields = {},
                const QByteArray &accept = {})
    {
        QNetworkRequest request = make(path, cookie);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        if (!accept.isEmpty())
            request.setRawHeader("Accept", accept);
        // A null csrf sends no field at all, while an empty one sends csrf= with no value, so both
        // refusals can be provoked; the token goes first in the body.
        if (!csrf.isNull())
            fields.prepend({QStringLiteral("csrf"), csrf});
        return finish(m_network.post(request, encode(fields)));
    }

    // A multipart post with a file under "picture" (empty: none).
    Answer postWithFile(const QString &path, const QString &cookie, const QString &csrf, const Fields &fields,
                        const QByteArray &file, const QString &fileName = QStringLiteral("picture.png"))
    {
        // The multipart body is later made a child of the reply, so finish deleting the reply also
        // frees it.
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        auto add = [multi](const QString &name, const QByteArray &value) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value);
            multi->append(part);
        };
        if (!csrf.isNull())
            add(QStringLiteral("csrf"), csrf.toUtf8());
        // The fields follow the token in order; the file part always comes last, named picture and
        // typed image/png.
        for (const auto &[name, value] : fields)
            add(name, value.toUtf8());
        QHttpPart filePart;
        filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"picture\"; filename=\"%1\"").arg(fileName));
        filePart.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("image/png"));
        filePart.setBody(file);
        multi->append(filePart);
        QNetworkReply *reply = m_network.post(make(path, cookie), multi);
        multi->setParent(reply);
        return finish(reply);
    }

    // Any body with any content type.
    Answer postRaw(const QString &path, const QString &cookie, const QByteArray &contentType, const QByteArray &body)
    {
        QNetworkRequest request = make(path, cookie);
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return finish(m_network.post(request, body));
    }

    // Percent-encodes each name and value and joins the pairs with &: {a b, x&y} gives
    // a%20b=x%26y.
    static QByteArray encode(const Fields &fields)
    {
        QByteArrayList pieces;
        for (const auto &[name, value] : fields)
            pieces << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        return pieces.join('&');
    }

    QNetworkRequest make(const QString &path, const QString &cookie) const
    {
        QNetworkRequest request(QUrl(m_origin + path));
        // Always going to the network and handling redirects by hand means every answer is the
        // server's own, with any 3xx status and its Location kept.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Only the session cookie is set here; an empty cookie sends no Cookie header at all.
        if (!cookie.isEmpty())
            request.setRawHeader("Cookie", "lumenar_staff=" + cookie.toLatin1());
        return request;
    }

private:
    class NoCookies : public QNetworkCookieJar
    {
    public:
        bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
        QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    };

    Answer finish(QNetworkReply *raw)
    {
        std::unique_ptr<QNetworkReply> reply(raw);
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        Answer answer;
        // A reply that has already finished needs no wait. Otherwise a timeout returns the empty
        // Answer, and the unique_ptr still deletes the reply.
        if (!reply->isFinished() && !done.wait(kWaitMs))
            return answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.location = reply->rawHeader("Location");
        answer.contentType = reply->rawHeader("Content-Type");
        // Qt joins repeated Set-Cookie headers with newlines, so the value is split back into one
        // line per cookie.
        for (const auto &[name, value] : reply->rawHeaderPairs()) {
            if (name.toLower() == "set-cookie")
                answer.cookies += value.split('\n');
        }
        return answer;
    }

    QString m_origin;
    QNetworkAccessManager m_network;
};
