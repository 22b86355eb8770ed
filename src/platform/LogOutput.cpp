/*
 * Wraps the message handler that was installed before. Lines of categories starting with
 * "lumenar." are passed on under the category name "default", which Qt's default pattern leaves
 * out; all other lines pass unchanged.
 */
#include "platform/LogOutput.h"

#include <QtGlobal>
#include <cstring>

namespace {
QtMessageHandler g_previous = nullptr;

void plainClientLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && std::strncmp(context.category, "lumenar.", 8) == 0) {
        const QMessageLogContext plain(context.file, context.line, context.function, "default");
        g_previous(type, plain, message);
        return;
    }
    g_previous(type, context, message);
}
}

void LogOutput::install()
{
    if (!g_previous)
        g_previous = qInstallMessageHandler(&plainClientLines);
}
