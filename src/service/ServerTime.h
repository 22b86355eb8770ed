#pragma once

#include <QJsonValue>
#include <QString>

// Times the services send as seconds since 1970 (a number or numeric text),
// shown as the lists show them.
class ServerTime
{
public:
    // DateText::timeChangetoStr of that time; values beyond year 9999 are
    // clamped, anything unreadable counts as 0.
    static QString text(const QJsonValue &seconds);
};
