/*
 * Sets the application font. If the resource style sheet opens, it replaces the application's
 * sheet; otherwise the current sheet stays.
 */
#include "widgets/Appearance.h"

#include "platform/AppPaths.h"

#include <QApplication>
#include <QFile>
#include <QFont>

void Appearance::apply()
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    QFile qss(AppPaths::resourcePath(QStringLiteral("style.qss")));
    if (qss.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(qss.readAll()));
}
