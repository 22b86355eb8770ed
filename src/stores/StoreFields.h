#pragma once

#include "service/Base_0ne_Model.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// How the store records read their fields: texts as sent (null when the key
// is absent), coordinates as floating-point values of a text or a number (0
// otherwise), and telephone lists from "telephone".
class StoreFields
{
public:
    static QString text(const QJsonObject &object, const char *key);
    static double coordinate(const QJsonObject &object, const char *key);
    // One record per object of the array under "telephone": type = its
    // "telephonetype", rate = its "telephone", in the order sent. Always a
    // list, empty when the key is absent or holds no array.
    static QList<Base_0ne_Model> telephones(const QJsonObject &object);
};
