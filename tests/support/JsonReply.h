#pragma once

#include "support/StubServer.h"

#include <QByteArray>

// A JSON answer of the stub server. No cache may keep it, so a test that
// scripts a new answer for the same address gets the new one.
class JsonReply
{
public:
    static StubServer::Reply make(const QByteArray &body, int delayMs = 0, int status = 200)
    {
        StubServer::Reply r;
        r.status = status;
        r.body = body;
        r.delayMs = delayMs;
        r.header("Content-Type", "application/json; charset=utf-8").header("Cache-Control", "no-store");
        return r;
    }
};
