#pragma once

// What the hot-path benchmarks share: timing samples, their median and 95th
// percentile, and one line per figure against its target, so that a run of
// all benchmarks reads as one table ("ok" or "MISS" at the end of each line).
//
// Each sample is taken twice: wall time, and the CPU time of the main thread.
// On a machine shared with other work the wall time mostly measures waiting
// for a core; the thread's CPU time is what the code itself costs there, and
// the targets are judged on it (both are printed).

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace BenchFigures {

// A "Name: N kB" line of /proc/self/status (-1 when unreadable): memory figures.
inline qint64 statusKiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Nearest-rank percentile (p in 0..100) of the samples.
inline double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t rank = size_t(std::ceil(p / 100.0 * double(samples.size())));
    return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

inline double median(const std::vector<double> &samples)
{
    return percentile(samples, 50);
}

// One line: name, measured value, unit and target (lower is better). Returns
// whether the target is met.
inline bool report(const char *name, double value, const char *unit, double target, const char *detail = "")
{
    const bool met = value < target;
    std::printf("%-52s %10.3f %-3s (target < %g %s) %s%s%s\n", name, value, unit, target, unit, met ? "ok" : "MISS",
                *detail ? "  " : "", detail);
    std::fflush(stdout);
    return met;
}

inline double threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Wall and main-thread CPU samples of one measured step, in microseconds.
struct Samples
{
    std::vector<double> wall;
    std::vector<double> cpu;

    template <typename F>
    void measure(F &&f)
    {
        QElapsedTimer clock;
        const double cpuStart = threadCpuUs();
        clock.start();
        f();
        const double wallUs = double(clock.nsecsElapsed()) / 1000.0;
        cpu.push_back(threadCpuUs() - cpuStart);
        wall.push_back(wallUs);
    }
    size_t size() const { return cpu.size(); }

    // The figure line (median and p95 of the CPU time, judged on the median)
    // and the wall times beside it. scale divides the microseconds (1000 for ms).
    bool report(const char *name, const char *unit, double scale, double target) const
    {
        char detail[160];
        std::snprintf(detail, sizeof detail, "p95 %.3g; wall median %.3g p95 %.3g; n=%zu", percentile(cpu, 95) / scale,
                      median(wall) / scale, percentile(wall, 95) / scale, cpu.size());
        const std::string label = std::string(name) + ", CPU median";
        return BenchFigures::report(label.c_str(), median(cpu) / scale, unit, target, detail);
    }
    // The same for the 95th percentile as the figure.
    bool reportP95(const char *name, const char *unit, double scale, double target) const
    {
        char detail[96];
        std::snprintf(detail, sizeof detail, "wall p95 %.3g", percentile(wall, 95) / scale);
        const std::string label = std::string(name) + ", CPU p95";
        return BenchFigures::report(label.c_str(), percentile(cpu, 95) / scale, unit, target, detail);
    }
};

} // namespace BenchFigures
