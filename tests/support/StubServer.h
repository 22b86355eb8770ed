#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A scripted HTTP/1.1 server on 127.0.0.1 (random port) for request tests.
// Each answer is scripted per path (optionally per query substring); every
// request is recorded as it arrived. One request per connection
// ("Connection: close").
class StubServer : public QObject
{
    Q_OBJECT
public:
    using Header = QPair<QByteArray, QByteArray>;

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QList<Header> headers; // sent as given (Cache-Control, Content-Type, ...)
        bool gzip = false;     // send the body gzip-compressed with Content-Encoding: gzip
        int delayMs = 0;       // wait before answering (timer, never blocking)
        bool drop = false;     // close the connection without answering
        // Sent as ETag / Last-Modified; a request whose If-None-Match matches
        // the ETag (or, without an ETag, whose If-Modified-Since equals
        // Last-Modified) gets 304 Not Modified.
        QByteArray etag;
        QByteArray lastModified;

        Reply &header(const QByteArray &name, const QByteArray &value)
        {
            headers.append({name, value});
            return *this;
        }
    };

    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query exactly as on the wire
        QList<Header> headers;

        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
        QString path() const;
    };

    explicit StubServer(QObject *parent = nullptr);
    ~StubServer() override;

    // Listening starts in the constructor; stop() closes the port and every
    // open connection (later connects are refused).
    bool isListening() const;
    void stop();
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" + pathAndQuery, taken as already encoded.
    QUrl url(const QString &pathAndQuery) const;

    // Replaces the script of that path (and query substring). Unscripted
    // paths answer 404.
    void route(const QString &path, const Reply &reply);
    void route(const QString &path, const QString &querySubstring, const Reply &reply);
    void clearRoutes() { m_routes.clear(); }

    // What went over the wire since the server started (or since
    // resetCounters): the connections clients opened, every byte they sent
    // and every byte written back, bodies apart, and the 304 answers.
    struct Counters
    {
        int connections = 0;
        int requests = 0;
        qint64 bytesReceived = 0;
        qint64 bytesSent = 0;     // status lines, headers and bodies
        qint64 bodyBytesSent = 0; // bodies alone, as sent (compressed if gzip)
        int notModified = 0;
    };
    const Counters &counters() const { return m_counters; }
    void resetCounters() { m_counters = Counters(); }

    const QList<Request> &requests() const { return m_requests; }
    int countFor(const QString &path) const;
    // The last request for the path (a default one if none).
    Request lastFor(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    static QByteArray gzip(const QByteArray &data);
    static QByteArray httpDate(const QDateTime &time);

Q_SIGNALS:
    void requestReceived(const QByteArray &target);
    // The answer of a request has been written (not for dropped ones).
    void answered(const QByteArray &target);

private:
    struct Route
    {
        QString path;
        QString query;
        Reply reply;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const Request &request);
    void answer(QTcpSocket *socket, const Request &request, const Reply &reply);
    const Reply *findReply(const Request &request) const;

    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    QList<Route> m_routes;
    QList<Request> m_requests;
    Counters m_counters;
};
