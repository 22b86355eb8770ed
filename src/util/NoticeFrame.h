#pragma once

#include <QRect>
#include <QString>

// Where the transient notice stands for a text, in window coordinates: the
// shared notice and the screens with a notice view of their own use it.
class NoticeFrame
{
public:
    static constexpr int kFontPx = 14;
    static constexpr int kY = 385;
    static constexpr int kHeight = 30;
    static constexpr int kPadding = 20;

    static QRect forText(const QString &text);
};
