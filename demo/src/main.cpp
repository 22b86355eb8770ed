#include "DemoConfig.h"
#include "DemoServer.h"
#include "MigrateCommand.h"
#include "StaffCommand.h"
#include "VipStaffCommand.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <sodium.h>

int main(int argc, char **argv)
{
    // The map tiles are drawn with text, which needs a GUI application; the
    // platform shows no window, so the offscreen platform serves everywhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumenar-demo-platform"));

    // Password hashes and session tokens.
    if (sodium_init() < 0) {
        std::fprintf(stderr, "lumenar-demo-platform: libsodium cannot be used\n");
        return 1;
    }

    // Staff commands work on the state and exit.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String(VipStaffCommand::kName)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return VipStaffCommand::run(arguments.mid(2), out, err);
    }
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String(StaffCommand::kName)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return StaffCommand::run(arguments.mid(2), out, err);
    }
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String(MigrateCommand::kName)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return MigrateCommand::run(arguments.mid(2), out, err);
    }

    QString error;
    const std::optional<DemoConfig> config = DemoConfig::fromArguments(arguments, &error);
    if (!config) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return error.startsWith(QLatin1String("Usage:")) ? 0 : 2;
    }

    DemoServer server(*config);
    if (!server.start(&error)) {
        std::fprintf(stderr, "lumenar-demo-platform: %s\n", qPrintable(error));
        return 1;
    }
    // Scripts and tests wait for this line before they send requests.
    const QString host =
        config->host.contains(QLatin1Char(':')) ? QLatin1Char('[') + config->host + QLatin1Char(']') : config->host;
    std::printf("listening on http://%s:%u\n", qPrintable(host), unsigned(server.port()));
    if (server.staffPort() != 0)
        std::printf("staff desk on http://%s:%u/staff/\n", qPrintable(config->staffHost), unsigned(server.staffPort()));
    std::fflush(stdout);
    return app.exec();
}
