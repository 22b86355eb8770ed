/*
 * Turns the demo platform's command line into a checked DemoConfig, or into a message in error and
 * no config. fromArguments parses the arguments and then checks each value in turn, stopping at
 * the first bad one. It uses the static helpers here for defaults, for resolving the database
 * argument and for reading a password file; staff commands call the same helpers through
 * CommandDatabase.
 */
#include "DemoConfig.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>

// The folder fixed at build time if one was given, otherwise a data folder under the current
// working directory.
QString DemoConfig::defaultDataDir()
{
#ifdef LUMENAR_DEMO_DATA_DIR
    return QStringLiteral(LUMENAR_DEMO_DATA_DIR);
#else
    return QDir::currentPath() + QStringLiteral("/data");
#endif
}

QString DemoConfig::defaultDbPath()
{
    return QDir::temp().filePath(QStringLiteral("lumenar-demo-platform.sqlite"));
}

QString DemoConfig::databaseOf(const QString &argument)
{
    if (argument.contains(QLatin1String("://")))
        return argument;
    const QString path = argument.startsWith(QLatin1String("sqlite:")) ? argument.mid(7) : argument;
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

// Only an unreadable file is an error; an empty file gives an empty password.
std::optional<QString> DemoConfig::passwordFrom(const QString &file, QString *error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the password file %1").arg(file);
        return std::nullopt;
    }
    // Only the first line, at most 4096 bytes, is read. Trailing CR and LF are then removed, so a
    // file saved with Windows line endings yields the same password.
    const QByteArray line = in.readLine(4096);
    QString password = QString::fromUtf8(line);
    while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
        password.chop(1);
    return password;
}

std::optional<DemoConfig> DemoConfig::fromArguments(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo platform: content API, account service, "
                                                    "certification pages and weather feed with sample data."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0 = any free port)."),
                                        QStringLiteral("port"), QString::number(kDefaultPort));
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Loopback address to listen on."),
                                        QStringLiteral("host"), QString::fromLatin1(kDefaultHost));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder with the sample data files."),
                                        QStringLiteral("dir"), defaultDataDir());
    const QCommandLineOption dbOption(
        QStringLiteral("db"),
        QStringLiteral("The platform's state: an SQLite file (PATH or sqlite:PATH) or a PostgreSQL database "
                       "(postgresql://USER@HOST:PORT/DB; the password from PGPASSWORD or --db-password-file)."),
        QStringLiteral("database"), defaultDbPath());
    const QCommandLineOption passwordFileOption(QStringLiteral("db-password-file"),
                                                QStringLiteral("File whose first line is the database password."),
                                                QStringLiteral("file"));
    const QCommandLineOption suffixOption(QStringLiteral("sign-suffix"),
                                          QStringLiteral("Suffix the clients sign requests with."),
                                          QStringLiteral("text"), QString::fromLatin1(kDefaultSignSuffix));
    // A default-constructed config supplies the numeric and code defaults, so the help text and
    // the unset options agree with the struct's own initial values.
    const DemoConfig defaults;
    const QCommandLineOption idleOption(QStringLiteral("idle-timeout"),
                                        QStringLiteral("Milliseconds a silent connection is kept open."),
                                        QStringLiteral("ms"), QString::number(defaults.idleTimeoutMs));
    const QCommandLineOption requestOption(QStringLiteral("request-timeout"),
                                           QStringLiteral("Milliseconds a request may take to arrive in full."),
                                           QStringLiteral("ms"), QString::number(defaults.requestTimeoutMs));
    const QCommandLineOption perAddressOption(
        QStringLiteral("max-connections"), QStringLiteral("Connections one client address may hold at once."),
        QStringLiteral("count"), QString::number(defaults.maxConnectionsPerAddress));
    const QCommandLineOption smsCodeOption(QStringLiteral("sms-code"),
                                           QStringLiteral("The verification code of every SMS (4 to 8 digits)."),
                                           QStringLiteral("digits"), defaults.smsCode);
    const QCommandLineOption limitWindowOption(
        QStringLiteral("limit-window"),
        QStringLiteral("Seconds without a wrong login or code request after which an account's or an address's count "
                       "is forgotten; also the longest wait."),
        QStringLiteral("seconds"), QString::number(defaults.accountLimitWindowSecs));
    const QCommandLineOption loginDelayOption(
        QStringLiteral("login-delay"),
        QStringLiteral("Seconds of the first wait after too many wrong logins (doubling with each further one)."),
        QStringLiteral("seconds"), QString::number(defaults.loginDelaySecs));
    const QCommandLineOption codeDelayOption(
        QStringLiteral("code-delay"),
        QStringLiteral("Seconds before a number may get another code (doubling with each further one)."),
        QStringLiteral("seconds"), QString::number(defaults.codeDelaySecs));
    const QCommandLineOption sessionOption(QStringLiteral("session-lifetime"),
                                           QStringLiteral("Seconds an unused login session stays valid."),
                                           QStringLiteral("seconds"), QString::number(defaults.sessionLifetimeSecs));
    const QCommandLineOption tileThreadsOption(
        QStringLiteral("tile-threads"),
        QStringLiteral("Threads that draw map tiles (0 = the machine's cores less one)."), QStringLiteral("count"),
        QString::number(defaults.tileThreads));
    const QCommandLineOption tileCacheOption(QStringLiteral("tile-cache-kib"),
                                             QStringLiteral("KiB of drawn map tiles kept for the next request."),
                                             QStringLiteral("KiB"), QString::number(defaults.tileCacheKiB));
    const QCommandLineOption staffBindOption(
        QStringLiteral("staff-bind"),
        QStringLiteral("Serve the staff desk (/staff/) on this loopback ADDRESS:PORT instead of beside the API."),
        QStringLiteral("address:port"));
    parser.addOptions({staffBindOption, portOption, hostOption, dataOption, dbOption, passwordFileOption, suffixOption,
                       idleOption, requestOption, perAddressOption, smsCodeOption, limitWindowOption, loginDelayOption,
                       codeDelayOption, sessionOption, tileThreadsOption, tileCacheOption});

    // parse() reports errors instead of exiting, so every way out goes through error and a null
    // result.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // Help is returned like an error, with the help text in error and no config.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().constFirst());
        return std::nullopt;
    }

    DemoConfig config;
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // 0 passes and means any free port; only values above 65535 and non-numbers are refused.
    if (!ok || port > 65535) {
        *error = QStringLiteral("invalid port: %1").arg(parser.value(portOption));
        return std::nullopt;
    }
    config.port = quint16(port);

    // The platform holds test accounts: it only ever listens on loopback.
    config.host = parser.value(hostOption);
    // QHostAddress parses only numeric addresses, so "localhost" would be refused if it were not
    // replaced by the default address first.
    if (config.host == QLatin1String("localhost"))
        config.host = QString::fromLatin1(kDefaultHost);
    const QHostAddress address(config.host);
    if (address.isNull() || !address.isLoopback()) {
        *error = QStringLiteral("only a loopback address can be used as host: %1").arg(config.host);
        return std::nullopt;
    }

    if (parser.isSet(staffBindOption)) {
        const QString bind = parser.value(staffBindOption);
        // Splitting at the last colon lets an IPv6 address carry its own colons: "[::1]:9000"
        // gives host ::1 (brackets removed) and port 9000. A colon at position 0 or no colon at
        // all (":9000", "9000") is refused.
        const qsizetype colon = bind.lastIndexOf(QLatin1Char(':'));
        QString staffHost = colon > 0 ? bind.left(colon) : QString();
        if (staffHost.startsWith(QLatin1Char('[')) && staffHost.endsWith(QLatin1Char(']')))
            staffHost = staffHost.mid(1, staffHost.size() - 2);
        if (staffHost == QLatin1String("localhost"))
            staffHost = QString::fromLatin1(kDefaultHost);
        const uint staffPort = colon > 0 ? bind.mid(colon + 1).toUInt(&ok) : 0;
        const QHostAddress staffAddress(staffHost);
        if (colon <= 0 || !ok || staffPort > 65535 || staffAddress.isNull() || !staffAddress.isLoopback()) {
            *error = QStringLiteral("invalid staff-bind (a loopback ADDRESS:PORT): %1").arg(bind);
            return std::nullopt;
        }
        config.staffHost = staffHost;
        config.staffPort = quint16(staffPort);
    }

    // Made absolute, so a relative data folder stays the same folder if the working directory
    // changes later.
    config.dataDir = QDir(parser.value(dataOption)).absolutePath();
    if (!QFileInfo(config.dataDir).isDir()) {
        *error = QStringLiteral("data folder not found: %1").arg(config.dataDir);
        return std::nullopt;
    }
    config.database = databaseOf(parser.value(dbOption));
    if (parser.isSet(passwordFileOption)) {
        const std::optional<QString> password = passwordFrom(parser.value(passwordFileOption), error);
        if (!password)
            return std::nullopt;
        config.dbPassword = *password;
    }
    config.signSuffix = parser.value(suffixOption);
    config.smsCode = parser.value(smsCodeOption);
    // Four to eight ASCII digits and nothing else.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4,8}$"));
    if (!digits.match(config.smsCode).hasMatch()) {
        *error = QStringLiteral("invalid sms-code: %1").arg(config.smsCode);
        return std::nullopt;
    }

    // Each entry ties an option to the config field it fills and to its inclusive range. The
    // field's default already came through the option's default value.
    struct Bound
    {
        const QCommandLineOption &option;
        int *value;
        int min;
        int max;
    };
    // Tile threads and the tile cache accept 0, which the help texts give meanings; every other
    // value must be at least 1. The session lifetime may run up to 366 days, and the cache up to 4
    // GiB expressed in KiB.
    for (const Bound &bound : {Bound{idleOption, &config.idleTimeoutMs, 1, 3600000},
                               Bound{requestOption, &config.requestTimeoutMs, 1, 3600000},
                               Bound{perAddressOption, &config.maxConnectionsPerAddress, 1, 10000},
                               Bound{limitWindowOption, &config.accountLimitWindowSecs, 1, 86400},
                               Bound{loginDelayOption, &config.loginDelaySecs, 1, 3600},
                               Bound{codeDelayOption, &config.codeDelaySecs, 1, 3600},
                               Bound{sessionOption, &config.sessionLifetimeSecs, 1, 366 * 24 * 3600},
                               Bound{tileThreadsOption, &config.tileThreads, 0, 64},
                               Bound{tileCacheOption, &config.tileCacheKiB, 0, 4 * 1024 * 1024}}) {
        const QString text = parser.value(bound.option);
        const int value = text.toInt(&ok);
        // A value that is not an integer, or that falls outside its range, is reported under the
        // option's first name together with the text as given.
        if (!ok || value < bound.min || value > bound.max) {
            *error = QStringLiteral("invalid %1: %2").arg(bound.option.names().constFirst(), text);
            return std::nullopt;
        }
        *bound.value = value;
    }
    // A config is returned only after every check above has passed.
    return config;
}
