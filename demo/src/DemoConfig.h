#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Command line of the demo platform: where to listen, where the sample data
// lives and where the SQLite state is kept.
class DemoConfig
{
public:
    static constexpr quint16 kDefaultPort = 8700;
    static constexpr const char *kDefaultHost = "127.0.0.1";
    static constexpr const char *kDefaultSignSuffix = "@qolpe&tarvin*";

    QString host = QString::fromLatin1(kDefaultHost);
    quint16 port = kDefaultPort; // 0 = any free port
    QString dataDir;
    QString dbPath;
    QString signSuffix = QString::fromLatin1(kDefaultSignSuffix);
    // Connection limits (milliseconds, and connections per client address).
    int idleTimeoutMs = 15000;
    int requestTimeoutMs = 10000;
    int maxConnectionsPerAddress = 32;
    // The code every "SMS" carries (the demo sends none), and the window in
    // which wrong logins and code requests are counted against an account
    // and a client address.
    QString smsCode = QStringLiteral("123456");
    int accountLimitWindowSecs = 900;

    // The shipped sample data, and the state file when none is given.
    static QString defaultDataDir();
    static QString defaultDbPath();

    // Parses the arguments (argv[0] included). On a usage error returns
    // nothing and puts the message into *error.
    static std::optional<DemoConfig> fromArguments(const QStringList &arguments, QString *error);
};
