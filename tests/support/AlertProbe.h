#pragma once

#include "platform/AlertView.h"

#include <QString>

// The alerts on screen, read back by their message.
class AlertProbe
{
public:
    static bool shows(const QString &message)
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            if (alert->message() == message)
                return true;
        return false;
    }

    static void closeAll()
    {
        for (AlertView *alert : AlertView::visibleAlerts())
            alert->close();
    }
};
