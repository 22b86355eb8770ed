// Launch figures: for the client, a bare Qt Widgets window, the same window
// drawing one line of Chinese in the client's font and the same window drawing
// the text of the client's first list page (the demo platform's newest ten
// articles, measured and drawn as the list does), the time from process
// start to the first painted frame and the peak resident memory, over several
// runs interleaved, side by side; then the ratios and the client's own timeline.
// The client launches three times per run: against the demo platform (the
// normal launch, its answers on the way) with a fresh home and then again with
// that home (as on every day after the first), and with no server at all
// (every request refused at once, so the failure handling competes with the
// first frame).
//
//   lumenar-bench-launch [RUNS]     (offscreen unless QT_QPA_PLATFORM is set)
#include "DemoPlatformRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <ctime>
#include <sys/resource.h>

namespace {

struct Run
{
    double firstFrameMs = -1;
    double peakRssMiB = -1;
    bool webEngineLoaded = false;
    QList<QPair<QString, double>> timeline;
};

double readPeakRssMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

bool mapsMention(qint64 pid, const QByteArray &what)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(what);
}

Run runOnce(const QString &program, const QStringList &arguments)
{
    Run run;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LUMENAR_TIMELINE"), QStringLiteral("1"));
    // Stay alive after the first frame so memory and mappings can be read.
    env.remove(QStringLiteral("LUMENAR_EXIT_AFTER_FIRST_FRAME"));
    process.setProcessChannelMode(QProcess::SeparateChannels);

    // The client's own timeline counts from here rather than from the kernel's
    // start time of the process, which is in 10 ms clock ticks.
    timespec launched{};
    clock_gettime(CLOCK_BOOTTIME, &launched);
    env.insert(QStringLiteral("LUMENAR_LAUNCHED_AT"),
               QString::number(qint64(launched.tv_sec) * 1000000000 + launched.tv_nsec));
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return run;
    QByteArray out;
    static const QRegularExpression line(QStringLiteral("^timeline (.+?)\\s+([0-9.]+) ms$"));
    while (run.firstFrameMs < 0 && clock.elapsed() < 30000) {
        process.waitForReadyRead(200);
        out += process.readAllStandardOutput();
        if (out.contains("timeline first frame"))
            run.firstFrameMs = clock.nsecsElapsed() / 1e6;
        if (process.state() == QProcess::NotRunning)
            break;
    }
    // Let the launch finish its first second before reading the peak.
    process.waitForFinished(1000);
    out += process.readAllStandardOutput();
    run.peakRssMiB = readPeakRssMiB(process.processId());
    run.webEngineLoaded = mapsMention(process.processId(), "WebEngine");
    process.kill();
    process.waitForFinished(5000);
    for (const QByteArray &raw : out.split('\n')) {
        const auto m = line.match(QString::fromUtf8(raw).trimmed());
        if (m.hasMatch())
            run.timeline.append({m.captured(1).trimmed(), m.captured(2).toDouble()});
    }
    return run;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QTemporaryDir work;
    DemoPlatformRun platform;
    QString error;
    if (!work.isValid() || !platform.start(work.filePath(QStringLiteral("demo.sqlite")), {}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    // On a phone the platform is elsewhere: here it shares the two cores, so it
    // yields to the client (its answers wait for the first frame anyway).
    setpriority(PRIO_PROCESS, id_t(platform.processId()), 19);
    // The shipped configuration with every origin on the demo platform's port.
    const QString config = work.filePath(QStringLiteral("config.plist"));
    {
        QFile shipped(QStringLiteral(LUMENAR_SHIPPED_CONFIG));
        QFile copy(config);
        if (!shipped.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot copy %s\n", LUMENAR_SHIPPED_CONFIG);
            return 2;
        }
        copy.write(shipped.readAll().replace("127.0.0.1:8700", platform.hostPort().toUtf8()));
    }
    // Offline: the shipped configuration, nothing listening on its port.

    QList<Run> client, again, offline, bare, text, page;
    for (int i = 0; i < runs; ++i) {
        // A fresh home each time: the first launch is the slow one.
        QTemporaryDir runHome, offlineHome;
        const QStringList online{QStringLiteral("--home"), runHome.path(), QStringLiteral("--config"), config};
        client << runOnce(QStringLiteral(LUMENAR_CLIENT_BINARY), online);
        // The same home again: what a user sees every day after the first.
        again << runOnce(QStringLiteral(LUMENAR_CLIENT_BINARY), online);
        offline << runOnce(QStringLiteral(LUMENAR_CLIENT_BINARY), {QStringLiteral("--home"), offlineHome.path()});
        bare << runOnce(QStringLiteral(LUMENAR_BARE_BINARY), {});
        text << runOnce(QStringLiteral(LUMENAR_BARE_BINARY), {QStringLiteral("--text")});
        page << runOnce(QStringLiteral(LUMENAR_BARE_BINARY),
                        {QStringLiteral("--page"), QStringLiteral(LUMENAR_DEMO_ARTICLES)});
    }

    std::printf("%-5s %22s %22s %22s %22s %22s %22s\n", "run", "client: frame / RSS", "again: frame / RSS",
                "offline: frame / RSS", "bare Qt: frame / RSS", "Qt + CJK: frame / RSS", "Qt + page: frame / RSS");
    const QList<const QList<Run> *> columns{&client, &again, &offline, &bare, &text, &page};
    const auto row = [](const Run &r) { std::printf(" %10.1f ms %7.1f MiB", r.firstFrameMs, r.peakRssMiB); };
    for (int i = 0; i < runs; ++i) {
        std::printf("%-5d", i + 1);
        for (const QList<Run> *column : columns)
            row(column->at(i));
        std::printf("\n");
    }
    // The median of one figure over a column's runs.
    const auto med = [](const QList<Run> &column, double Run::*figure) {
        QList<double> values;
        for (const Run &r : column)
            values << r.*figure;
        return median(values);
    };
    const auto frame = [&](const QList<Run> &c) { return med(c, &Run::firstFrameMs); };
    const auto rss = [&](const QList<Run> &c) { return med(c, &Run::peakRssMiB); };
    std::printf("%-5s", "med");
    for (const QList<Run> *column : columns)
        std::printf(" %10.1f ms %7.1f MiB", frame(*column), rss(*column));
    std::printf("\n");
    // The client's three launches, named as printed.
    const std::pair<const char *, const QList<Run> *> launches[] = {
        {"client", &client}, {"client again", &again}, {"offline client", &offline}};
    for (const auto &[name, column] : launches)
        std::printf("%s / Qt + CJK: first frame %.2fx, peak RSS %+.1f MiB\n", name, frame(*column) / frame(text),
                    rss(*column) - rss(text));
    // The first page's text alone, against the same baseline and against the client.
    std::printf("Qt + page / Qt + CJK: peak RSS %+.1f MiB (the first page's text)\n", rss(page) - rss(text));
    std::printf("client / Qt + page: peak RSS %+.1f MiB (the client beyond the text it shows)\n",
                rss(client) - rss(page));
    bool webEngine = false;
    for (const auto &[name, list] : launches)
        webEngine =
            webEngine || std::any_of(list->cbegin(), list->cend(), [](const Run &r) { return r.webEngineLoaded; });
    std::printf("QtWebEngine mapped at launch: %s\n", webEngine ? "YES" : "no");

    for (const auto &[name, list] : launches) {
        std::printf("\n%s timeline (median of %d runs, ms since process start):\n", name, runs);
        if (list->isEmpty())
            continue;
        for (int step = 0; step < list->first().timeline.size(); ++step) {
            QList<double> values;
            for (const Run &r : *list)
                if (step < r.timeline.size())
                    values << r.timeline.at(step).second;
            std::printf("  %-20s %8.1f\n", qPrintable(list->first().timeline.at(step).first), median(values));
        }
    }
    return 0;
}
