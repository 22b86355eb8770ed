#pragma once

#include <QByteArray>
#include <optional>

// Reads the request heads of one connection as its bytes arrive, before the HTTP
// server parses them, and decides what the connection's guard must do:
//  - a head the HTTP server would choke on (a request line that is not
//    "METHOD /path HTTP/1.x", a header line without a name and colon, a folded
//    line, a control character, too many or too long header lines, a
//    Content-Length that is no number) is refused with 400;
//  - a method other than GET is refused with 405, except a POST to the staff
//    desk (a path under /staff/), whose forms send their fields in a body;
//  - a GET that carries a body (Content-Length above 0, or any Transfer-Encoding)
//    is refused with 400: no operation takes one, and the HTTP server would hold
//    it in memory; a POST's body must have a Content-Length of at most
//    kMaxBodyBytes (413 above it, 411 without one) and is skipped here;
//  - a GET passes, and the connection is to end after its answer when it said
//    "Connection: close", or spoke HTTP/1.0 without asking to be kept alive.
class RequestHeadReader
{
public:
    // Larger than any request a client sends (long query values included).
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr int kMaxHeaderLines = 100;
    // A staff form with its picture (whose own limit is lower).
    static constexpr qsizetype kMaxBodyBytes = 8 * 1024 * 1024;
    static constexpr const char *kPostPrefix = "/staff/";

    struct Refusal
    {
        QByteArray statusLine; // "400 Bad Request"
        QByteArray text;       // the body, for a person reading it
        QByteArray headers;    // further header lines, each ending in CRLF
    };

    // Takes the connection's next bytes; a refusal ends the connection.
    std::optional<Refusal> take(const QByteArray &bytes);

    // The last complete head asked to end the connection once answered.
    bool closesAfterAnswer() const { return m_closeAfterAnswer; }
    // A request has begun and its head is not yet complete.
    bool isMidRequest() const { return !m_head.isEmpty() || m_bodyLeft > 0; }

private:
    std::optional<Refusal> readHead(const QByteArray &head);

    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    bool m_closeAfterAnswer = false;
};
