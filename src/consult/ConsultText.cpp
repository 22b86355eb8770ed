/*
 * Two helpers for the rows. One builds a QLabel in CommUtils' system font, with its text colour
 * set through the palette. The other replaces a text that CommUtils counts as empty with an empty,
 * non-null string.
 */
#include "consult/ConsultText.h"

#include "service/CommUtils.h"

#include <QLabel>

QLabel *ConsultText::label(QWidget *parent, const QString &objectName, int pixelSize, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(CommUtils::systemFont(pixelSize));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

QString ConsultText::shown(const QString &text)
{
    return CommUtils::isEmpty(text) ? QString(QLatin1String("")) : text;
}
