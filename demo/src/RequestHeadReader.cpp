/*
 * Splits a connection's byte stream into request heads and judges each head before the HTTP server
 * sees it. take gathers bytes into m_head until a blank line ends the head, then hands the
 * complete head to readHead. It skips the Content-Length bytes of an accepted staff POST, counting
 * them down in m_bodyLeft. readHead sets m_bodyLeft and m_closeAfterAnswer for the next round, and
 * bytes past a head's end are read again in the same call as the start of the next request.
 */
#include "RequestHeadReader.h"

#include <QList>

#include <algorithm>

namespace {

using Refusal = RequestHeadReader::Refusal;

Refusal badRequest(const QByteArray &why)
{
    return Refusal{"400 Bad Request", why + '\n', {}};
}

// Where the head ends (just past its blank line), or -1. Lines may end in LF
// alone, as the HTTP server's parser also allows.
qsizetype headEnd(const QByteArray &bytes, qsizetype from)
{
    // Each line feed is tested for a following LF or CRLF, so both "\n\n" and "\n\r\n" end the
    // head. "\r\n\r\n" matches as its first LF followed by CRLF.
    for (qsizetype i = bytes.indexOf('\n', from); i >= 0; i = bytes.indexOf('\n', i + 1)) {
        if (i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            return i + 2;
        if (i + 2 < bytes.size() && bytes.at(i + 1) == '\r' && bytes.at(i + 2) == '\n')
            return i + 3;
    }
    return -1;
}

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Control characters other than a tab.
bool hasControl(const QByteArray &text)
{
    // DEL (0x7f) counts as a control character, along with every byte below 0x20 except the tab.
    return std::any_of(text.begin(), text.end(), [](char c) { return (uchar(c) < 0x20 && c != '\t') || c == 0x7f; });
}

bool isDigits(const QByteArray &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<Refusal> RequestHeadReader::take(const QByteArray &bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        // A POST's body is the HTTP server's to read.
        if (m_bodyLeft > 0) {
            // The skip never takes more than this chunk holds; the rest of the body is skipped
            // from later chunks.
            const qsizetype skipped = qsizetype(qMin<qint64>(m_bodyLeft, bytes.size() - at));
            m_bodyLeft -= skipped;
            at += skipped;
            continue;
        }
        if (m_head.isEmpty()) {
            // Blank lines before a request line are allowed.
            while (at < bytes.size() && (bytes.at(at) == '\r' || bytes.at(at) == '\n'))
                ++at;
            if (at == bytes.size())
                break;
        }
        // Held up to one byte past the limit, so a head that never ends is caught.
        const qsizetype searchFrom = qMax<qsizetype>(0, m_head.size() - 2);
        // Taking at most one byte beyond kMaxHeadBytes keeps m_head bounded. A head that reaches
        // that size without an ending is too large.
        const qsizetype taken = qMin(bytes.size() - at, kMaxHeadBytes + 1 - m_head.size());
        m_head += bytes.mid(at, taken);
        const qsizetype end = headEnd(m_head, searchFrom);
        if (end < 0 || end > kMaxHeadBytes) {
            if (m_head.size() > kMaxHeadBytes)
                return badRequest("request head too large");
            // There is no ending yet and the head is within the limit, so all of this chunk has
            // been taken and the head waits for more bytes.
            at += taken;
            continue;
        }
        // What follows the head belongs to the next request.
        at += taken - (m_head.size() - end);
        const QByteArray head = m_head.left(end);
        m_head.clear();
        if (std::optional<Refusal> refusal = readHead(head))
            return refusal;
    }
    return std::nullopt;
}

std::optional<Refusal> RequestHeadReader::readHead(const QByteArray &head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // The blank line that ended the head leaves empty entries after the split. They are dropped so
    // that only the request line and header lines remain.
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return badRequest("no request line");

    const QList<QByteArray> requestLine = lines.constFirst().split(' ');
    // The target is a path, or a whole http URL.
    const QByteArray &target = requestLine.value(1);
    const bool targetOk =
        (target.startsWith('/') || target.toLower().startsWith("http://") || target.toLower().startsWith("https://")) &&
        !hasControl(target);
    if (requestLine.size() != 3 || !isToken(requestLine.at(0)) || !targetOk)
        return badRequest("malformed request line");
    const QByteArray &method = requestLine.at(0);
    const QByteArray &version = requestLine.at(2);
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return badRequest("unsupported HTTP version");
    if (lines.size() - 1 > kMaxHeaderLines)
        return badRequest("too many header lines");

    QList<QByteArray> connection;
    QByteArray contentLength;
    bool chunks = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        // A folded line starts with white space and has no name of its own.
        if (colon <= 0 || !isToken(line.left(colon)))
            return badRequest("malformed header line");
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (hasControl(value))
            return badRequest("control character in a header");
        if (name == "connection") {
            for (const QByteArray &token : value.split(','))
                connection << token.trimmed().toLower();
        } else if (name == "content-length") {
            // One number, however often repeated.
            if (!isDigits(value) || value.size() > 18 || (!contentLength.isNull() && value != contentLength))
                return badRequest("malformed Content-Length");
            contentLength = value;
        } else if (name == "transfer-encoding") {
            chunks = true;
        }
    }

    QByteArray path = target;
    if (!path.startsWith('/')) {
        const qsizetype slash = path.indexOf('/', path.indexOf("//") + 2);
        path = slash < 0 ? QByteArray("/") : path.mid(slash);
    }
    const bool staffPost = method == "POST" && path.startsWith(kPostPrefix);
    if (method != "GET" && !staffPost)
        return Refusal{"405 Method Not Allowed", "only GET is served\n", "Allow: GET\r\n"};
    if (staffPost) {
        if (chunks)
            return badRequest("chunked bodies are not taken");
        if (contentLength.isNull())
            return Refusal{"411 Length Required", "a body needs a Content-Length\n", {}};
        // contentLength holds only digits here, so toLongLong cannot fail on it.
        if (contentLength.toLongLong() > kMaxBodyBytes)
            return Refusal{"413 Content Too Large", "request body too large\n", {}};
        m_bodyLeft = contentLength.toLongLong();
    } else if (chunks || contentLength.toLongLong() > 0) {
        return badRequest("requests carry no body");
    }
    m_closeAfterAnswer = connection.contains("close") || (version == "HTTP/1.0" && !connection.contains("keep-alive"));
    return std::nullopt;
}
