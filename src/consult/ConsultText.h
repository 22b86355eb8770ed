#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// Small text helpers the question and answer rows share.
class ConsultText
{
public:
    // A one-line label in the application font at that pixel size.
    static QLabel *label(QWidget *parent, const QString &objectName, int pixelSize, const QColor &color);
    // The text as a row shows it: empty for a missing text, "null" or "(null)".
    static QString shown(const QString &text);
};
