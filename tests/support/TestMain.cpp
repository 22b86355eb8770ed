#include "support/TestRegistry.h"
#include "support/TestHome.h"

#include "platform/Durations.h"

#include <QApplication>
#include <QTest>
#include <cstring>

// Runs every registered test class. "-class Name" limits the run to one class;
// the remaining arguments go to QTest as usual.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web view module, loaded when the first page opens, needs this set up front.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestHome::initProcess();
    // Slides, fades and holds end at once; tests of the timing itself turn
    // real lengths back on (RealDurations).
    Durations::setScale(0.0);

    QString only;
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "-class") == 0) {
            only = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        args << QString::fromLocal8Bit(argv[i]);
    }

    int failures = 0;
    int ran = 0;
    for (auto &[name, factory] : TestRegistry::entries()) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), args);
        ++ran;
    }
    if (ran == 0) {
        qWarning("no test class ran");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
