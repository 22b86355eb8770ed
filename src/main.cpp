/*
 * Starts the client. Launch steps are marked on the timeline and the application is created. The
 * command line is parsed for home, config and tour, and the home folder and appearance are set.
 * Next the delegate is created and connected to quit and state changes before it finishes
 * launching. An optional screen tour can run before the event loop starts.
 */
#include "app/LaunchTimeline.h"
#include "app/LumenarAppDelegate.h"
#include "tour/TourRunner.h"
#include "platform/AppPaths.h"
#include "platform/LogOutput.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFont>

int main(int argc, char **argv)
{
    LaunchTimeline::start();
    LaunchTimeline::mark(QStringLiteral("main"));
    // The web view module, loaded when the first page opens, needs this set up front.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    LogOutput::install();
    LaunchTimeline::mark(QStringLiteral("application"));
    QApplication::setApplicationName(QStringLiteral("lumenar"));
    QApplication::setOrganizationName(QStringLiteral("lumenar"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Car-dealer phone client"));
    parser.addHelpOption();
    const QCommandLineOption homeOption(QStringLiteral("home"), QStringLiteral("App home folder."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption configOption(
        QStringLiteral("config"), QStringLiteral("Configuration property list to use."), QStringLiteral("FILE"));
    const QCommandLineOption tourOption(
        QStringLiteral("tour"), QStringLiteral("Walk every screen and save PNGs into DIR."), QStringLiteral("DIR"));
    parser.addOptions({homeOption, configOption, tourOption});
    // process() prints help or a parse error and exits when --help or an unknown option is given.
    parser.process(app);

    // The home folder is set before the delegate is created or launched.
    AppPaths::setHome(parser.isSet(homeOption) ? parser.value(homeOption) : AppPaths::defaultHome());

    LumenarAppDelegate::applyAppearance();
    LaunchTimeline::mark(QStringLiteral("appearance"));
    LumenarAppDelegate delegate;
    if (parser.isSet(configOption))
        delegate.setConfigPath(parser.value(configOption));
    QObject::connect(&app, &QApplication::aboutToQuit, &delegate, &LumenarAppDelegate::applicationWillTerminate);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate,
                     &LumenarAppDelegate::applicationStateChanged);
    delegate.didFinishLaunching();

    // The tour runner exists only with --tour, and the unique_ptr keeps it alive until exec
    // returns.
    std::unique_ptr<TourRunner> tour;
    if (parser.isSet(tourOption)) {
        tour = std::make_unique<TourRunner>(&delegate, parser.value(tourOption));
        tour->start();
    }
    return app.exec();
}
