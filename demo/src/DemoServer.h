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

private:
    // Answers now, or once an answer made off this thread is ready.
    void respond(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    QHttpServerResponse answer(const DemoRequest &request, const DemoReply &reply, bool closeAfter) const;

    DemoContext m_context;
    DemoRouter m_router;
    std::unique_ptr<QHttpServer> m_http;
    QPointer<DemoTcpServer> m_tcp; // owned by m_http once bound
    quint16 m_port = 0;
};
