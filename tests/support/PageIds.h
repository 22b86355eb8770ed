#pragma once

#include <QStringList>

// The identifiers a test page of entries carries: "first", "first + 1", ...
class PageIds
{
public:
    static QStringList range(int first, int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << QString::number(first + i);
        return out;
    }
};
