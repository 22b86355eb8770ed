#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class QTcpServer;

// A fresh app home for one test: Documents, Library/Caches and
// Library/Preferences in a temporary folder, the defaults store and the
// response cache reset, a fixed device identifier, and a reachability host
// that answers (setNetworkUp(false) points it at a closed port; either way
// the network check has learnt the state when it returns).
class TestHome
{
public:
    TestHome();
    ~TestHome();

    QString path() const;
    void setNetworkUp(bool up);

    // Once per test process (TestMain).
    static void initProcess();
    // State of a higher layer that each home starts without (the response
    // cache, when the test program links the request layer): run as a home
    // is made and again as it goes.
    static bool addReset(void (*reset)());
    static constexpr const char *kDeviceId = "TEST-DEVICE-0001";

private:
    QTemporaryDir m_dir;
};
