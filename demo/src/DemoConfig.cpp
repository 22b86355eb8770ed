#include "DemoConfig.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

namespace {

QString defaultDataDir()
{
#ifdef LUMENAR_DEMO_DATA_DIR
    return QStringLiteral(LUMENAR_DEMO_DATA_DIR);
#else
    return QDir::currentPath() + QStringLiteral("/data");
#endif
}

QString defaultDbPath()
{
    return QDir::temp().filePath(QStringLiteral("lumenar-demo-platform.sqlite"));
}

} // namespace

std::optional<DemoConfig> DemoConfig::fromArguments(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo platform: content API, account service, "
                                                    "certification pages and weather feed with sample data."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0 = any free port)."),
                                        QStringLiteral("port"), QString::number(kDefaultPort));
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("Loopback address to listen on."),
                                        QStringLiteral("host"), QString::fromLatin1(kDefaultHost));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Folder with the sample data files."),
                                        QStringLiteral("dir"), defaultDataDir());
    const QCommandLineOption dbOption(QStringLiteral("db"),
                                      QStringLiteral("SQLite file with the platform's state."),
                                      QStringLiteral("file"), defaultDbPath());
    const QCommandLineOption suffixOption(QStringLiteral("sign-suffix"),
                                          QStringLiteral("Suffix the clients sign requests with."),
                                          QStringLiteral("text"), QString::fromLatin1(kDefaultSignSuffix));
    parser.addOptions({portOption, hostOption, dataOption, dbOption, suffixOption});

    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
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
    if (!ok || port > 65535) {
        *error = QStringLiteral("invalid port: %1").arg(parser.value(portOption));
        return std::nullopt;
    }
    config.port = quint16(port);

    // The platform holds test accounts: it only ever listens on loopback.
    config.host = parser.value(hostOption);
    if (config.host == QLatin1String("localhost"))
        config.host = QString::fromLatin1(kDefaultHost);
    const QHostAddress address(config.host);
    if (address.isNull() || !address.isLoopback()) {
        *error = QStringLiteral("only a loopback address can be used as host: %1").arg(config.host);
        return std::nullopt;
    }

    config.dataDir = QDir(parser.value(dataOption)).absolutePath();
    if (!QFileInfo(config.dataDir).isDir()) {
        *error = QStringLiteral("data folder not found: %1").arg(config.dataDir);
        return std::nullopt;
    }
    config.dbPath = QFileInfo(parser.value(dbOption)).absoluteFilePath();
    config.signSuffix = parser.value(suffixOption);
    return config;
}
