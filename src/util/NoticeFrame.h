#pragma once

#include <QRect>
#include <QString>

// Where the transient notice stands for a text, in window coordinates: the
// shared notice and the screens with a notice view of their own use it.
class NoticeFrame
{
public:
    static QRect forText(const QString &text);
};
