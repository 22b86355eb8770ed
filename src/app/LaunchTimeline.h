#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QObject;

// Marks the steps of a launch against the process's start. With
// LUMENAR_TIMELINE=1 in the environment the marks are printed to stdout when
// the first frame has been painted; with LUMENAR_EXIT_AFTER_FIRST_FRAME=1 the
// process then quits (for the launch benchmark). LUMENAR_LAUNCHED_AT, a
// CLOCK_BOOTTIME reading in nanoseconds taken by the launcher, replaces the
// kernel's coarse process start time as the origin of the marks.
class LaunchTimeline
{
public:
    static void start();
    static void mark(const QString &step);
    static void firstFramePainted();
    static bool hasPaintedFirstFrame();
    // Runs `work` in the event loop once the first frame is on screen (at once,
    // queued, when it already is): launch work nobody sees waits for it. Dropped
    // when `context` is gone by then.
    static void afterFirstFrame(QObject *context, std::function<void()> work);
    static QList<QPair<QString, double>> marks();
    // Forgets the marks, the first frame and the waiting work (a new launch in
    // the same process: tests).
    static void reset();
    // Milliseconds since the process started (from /proc), or since start().
    static double sinceProcessStart();
};
