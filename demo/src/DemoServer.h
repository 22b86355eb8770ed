#pragma once

#include "DemoConfig.h"
#include "DemoContext.h"
#include "DemoRouter.h"

#include <QObject>
#include <QPointer>
#include <memory>

class DemoTcpServer;
class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QHttpServerResponse;

// The demo platform: opens the state, installs every module's routes and answers
// HTTP on the configured loopback address.
class DemoServer : public QObject
{
    Q_OBJECT
public:
    explicit DemoServer(const DemoConfig &config, QObject *parent = nullptr);
    ~DemoServer() override;

    // Opens the database, runs the modules' setup and starts listening. On failure
    // returns false with the reason in *error.
    bool start(QString *error);
    quint16 port() const { return m_port; }
    // The staff desk's own port (--staff-bind), 0 when it is served beside the API.
    quint16 staffPort() const { return m_staffPort; }

private:
    // What a listener serves: everything, the API without the staff desk, or
    // the staff desk alone.
    enum class Serves {
        All,
        ApiOnly,
        StaffOnly
    };

    bool listen(QHttpServer &http, const QString &host, quint16 port, Serves serves, QPointer<DemoTcpServer> &tcp,
                quint16 *bound, QString *error);
    // Answers now, or once an answer made off this thread is ready.
    void respond(const QHttpServerRequest &request, QHttpServerResponder &&responder, Serves serves,
                 const DemoTcpServer *tcp);
    QHttpServerResponse answer(const DemoRequest &request, const DemoReply &reply, bool closeAfter) const;

    DemoContext m_context;
    DemoRouter m_router;
    std::unique_ptr<QHttpServer> m_http;
    std::unique_ptr<QHttpServer> m_staffHttp;
    QPointer<DemoTcpServer> m_tcp; // owned by m_http once bound
    QPointer<DemoTcpServer> m_staffTcp;
    quint16 m_port = 0;
    quint16 m_staffPort = 0;
};
