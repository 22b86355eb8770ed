/*
 * Checks that after LogOutput::install a line of the client's lcHttp category reaches the message
 * handler under the category "default" with its text unchanged, while a Qt-style category keeps
 * its own name. A capturing handler is installed first. It records each line's category and text,
 * and the checks read that list. A category switched off by a filter rule delivers nothing.
 */
#include "support/TestRegistry.h"

#include "platform/LogCategories.h"
#include "platform/LogOutput.h"

#include <QLoggingCategory>
#include <QTest>

namespace {
struct Line
{
    QString category;
    QString text;
};
// A QtMessageHandler is a plain function pointer, so the lambda cannot capture the list. It
// reaches the list through this pointer instead, which is null outside the test so stray messages
// are dropped.
QList<Line> *g_lines = nullptr;

Q_LOGGING_CATEGORY(lcQtLike, "qt.lumenar.test")
}

// The client's own lines reach the output as the default category, so the
// default pattern prints their texts alone; other categories keep theirs.
class TestLogOutput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clientLinesLoseTheirPrefixOnly()
    {
        QList<Line> lines;
        g_lines = &lines;
        const QtMessageHandler before =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
                if (g_lines)
                    g_lines->append({QString::fromLatin1(context.category), text});
            });
        LogOutput::install();
        QLoggingCategory::setFilterRules(QStringLiteral("qt.lumenar.test.debug=true"));

        qCDebug(lcHttp).noquote() << "requesturl = http://example.cn/api.php";
        qCDebug(lcQtLike) << "other";
        // Switching lumenar.http debug off drops the third line, which is why exactly two lines
        // are expected.
        QLoggingCategory::setFilterRules(QStringLiteral("lumenar.http.debug=false"));
        qCDebug(lcHttp) << "switched off";

        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(before);
        g_lines = nullptr;
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].category, QStringLiteral("default"));
        QCOMPARE(lines[0].text, QStringLiteral("requesturl = http://example.cn/api.php"));
        QCOMPARE(lines[1].category, QStringLiteral("qt.lumenar.test"));
    }
};
LUMENAR_TEST(TestLogOutput)

#include "tst_logoutput.moc"
