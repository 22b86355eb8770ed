#include "app/LaunchTimeline.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <utility>
#include <unistd.h>

namespace {
QElapsedTimer g_timer;
double g_offsetMs = 0; // process start to start()
QList<QPair<QString, double>> g_marks;
bool g_painted = false;
QList<QPair<QPointer<QObject>, std::function<void()>>> g_afterFirstFrame;

void runLater(QObject *context, std::function<void()> work)
{
    QTimer::singleShot(0, context, std::move(work));
}

double bootClockMs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// How long the process had run when start() was called. A launcher that
// measures (the launch benchmark) passes its own boot-clock reading of the
// launch in LUMENAR_LAUNCHED_AT (nanoseconds); otherwise the start time in
// /proc/self/stat, which is in clock ticks (10 ms on most kernels).
double processAgeMs()
{
    bool ok = false;
    const qint64 launchedNs = qEnvironmentVariable("LUMENAR_LAUNCHED_AT").toLongLong(&ok);
    if (ok && launchedNs > 0) {
        const double age = bootClockMs() - launchedNs / 1e6;
        // A reading inherited from an earlier launch is not this one's.
        if (age >= 0 && age < 10000)
            return age;
    }
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 of the whole line is the start time; fields after ")" start at 3.
    if (fields.size() < 20)
        return 0;
    const double ticks = fields.at(19).toDouble();
    const double nowMs = bootClockMs();
    const double startMs = ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    return nowMs > startMs ? nowMs - startMs : 0;
}
}

void LaunchTimeline::start()
{
    if (g_timer.isValid())
        return;
    g_offsetMs = processAgeMs();
    g_timer.start();
}

double LaunchTimeline::sinceProcessStart()
{
    if (!g_timer.isValid())
        start();
    return g_offsetMs + g_timer.nsecsElapsed() / 1e6;
}

void LaunchTimeline::mark(const QString &step)
{
    g_marks.append({step, sinceProcessStart()});
}

QList<QPair<QString, double>> LaunchTimeline::marks()
{
    return g_marks;
}

void LaunchTimeline::reset()
{
    g_marks.clear();
    g_painted = false;
    g_afterFirstFrame.clear();
}

bool LaunchTimeline::hasPaintedFirstFrame()
{
    return g_painted;
}

void LaunchTimeline::firstFramePainted()
{
    if (g_painted)
        return;
    g_painted = true;
    mark(QStringLiteral("first frame"));
    if (qEnvironmentVariableIntValue("LUMENAR_TIMELINE") == 1) {
        for (const auto &[step, ms] : std::as_const(g_marks))
            std::printf("timeline %-20s %8.1f ms\n", qPrintable(step), ms);
        std::fflush(stdout);
    }
    if (qEnvironmentVariableIntValue("LUMENAR_EXIT_AFTER_FIRST_FRAME") == 1)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    const auto pending = std::exchange(g_afterFirstFrame, {});
    for (const auto &[context, work] : pending)
        if (context)
            runLater(context, work);
}

void LaunchTimeline::afterFirstFrame(QObject *context, std::function<void()> work)
{
    if (g_painted)
        runLater(context, std::move(work));
    else
        g_afterFirstFrame.append({QPointer<QObject>(context), std::move(work)});
}
