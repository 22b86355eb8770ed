#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Command line of the demo platform: where to listen, where the sample data
// lives and which database keeps the state.
class DemoConfig
{
public:
    static constexpr quint16 kDefaultPort = 8700;
    static constexpr const char *kDefaultHost = "127.0.0.1";
    static constexpr const char *kDefaultSignSuffix = "@qolpe&tarvin*";

    QString host = QString::fromLatin1(kDefaultHost);
    quint16 port = kDefaultPort; // 0 = any free port
    QString dataDir;
    // Where the staff desk (/staff/) listens when not beside the API: empty
    // host = on the platform's own address and port. Loopback only, like the
    // platform: a TLS proxy in front publishes it.
    QString staffHost;
    quint16 staffPort = 0;
    // An SQLite file ("PATH" or "sqlite:PATH") or "postgresql://USER@HOST:PORT/DB".
    QString database;
    // The database server's password, read from --db-password-file; empty:
    // PGPASSWORD (or none).
    QString dbPassword;
    QString signSuffix = QString::fromLatin1(kDefaultSignSuffix);
    // Connection limits (milliseconds, and connections per client address).
    int idleTimeoutMs = 15000;
    int requestTimeoutMs = 10000;
    int maxConnectionsPerAddress = 32;
    // The code every "SMS" carries (the demo sends none). Wrong logins and
    // code requests are counted per account (or number) and per account and
    // client address; a count is forgotten after the limit window without a
    // counted attempt, which is also the longest wait. The first wait after
    // too many wrong logins, and after a code, doubles with each further one.
    QString smsCode = QStringLiteral("123456");
    int accountLimitWindowSecs = 900;
    int loginDelaySecs = 2;
    int codeDelaySecs = 60;
    // A session token unused for this long is refused.
    int sessionLifetimeSecs = 30 * 24 * 3600;
    // Map tiles are drawn by this many threads beside the request thread (0:
    // the machine's cores less one), and drawn tiles are kept up to this many
    // KiB of PNG.
    int tileThreads = 0;
    int tileCacheKiB = 32 * 1024;

    // The shipped sample data, and the state file when none is given.
    static QString defaultDataDir();
    static QString defaultDbPath();
    // The database as DemoStore takes it: a file path made absolute, a URL as
    // given.
    static QString databaseOf(const QString &argument);
    // The first line of a password file; on failure nothing, and *error says why.
    static std::optional<QString> passwordFrom(const QString &file, QString *error);

    // Parses the arguments (argv[0] included). On a usage error returns
    // nothing and puts the message into *error.
    static std::optional<DemoConfig> fromArguments(const QStringList &arguments, QString *error);
};
