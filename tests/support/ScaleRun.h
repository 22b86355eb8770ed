#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

// One test class of this program run again in a child process at a scale
// factor (QT_SCALE_FACTOR), for checks that must hold at every scale.
class ScaleRun
{
public:
    // The factors each such test runs at, as rows of a "factor" column.
    static void addFactors()
    {
        QTest::addColumn<QString>("factor");
        QTest::newRow("1x") << "1";
        QTest::newRow("1.5x") << "1.5";
        QTest::newRow("2x") << "2";
    }

    // The child's output; passed tells whether it ended normally with exit code 0.
    static QByteArray run(const QString &testClass, const QString &factor, bool *passed)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-class"), testClass});
        const bool finished = child.waitForFinished(120000);
        *passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        return child.readAll();
    }
};
