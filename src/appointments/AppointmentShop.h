#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

// A store as the booking forms know it: identifier, name and, where the
// opener knows it, address (for the calendar entry).
struct AppointmentShop
{
    QString shopid;
    QString shopname;
    QString address;
    double latitude = 0;
    double longitude = 0;
};

// A city of the module form's store list with its stores.
struct AppointmentCity
{
    QString cityname;
    QList<AppointmentShop> cityshop;

    // The city list answer's "value": cities with at least one store, in
    // the order sent.
    static QList<AppointmentCity> listFrom(const QJsonValue &value);
};
