#pragma once

#include "service/Base_0ne_Model.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// A store as the telephone directory needs it: its name and its numbers
// (label in type, number in rate), read from one element of the city's
// store list. The store list's other fields are not read here.
class TelCompanyModel
{
public:
    // Nothing for anything but an object (the services send "" for none).
    static std::optional<TelCompanyModel> initWithDictory(const QJsonValue &dictionary);
    // The numbers under "telephone": {"telephonetype", "telephone"} objects
    // in the order sent; elements that are not objects are skipped, and a
    // missing or malformed list is empty.
    static QList<Base_0ne_Model> telephoneList(const QJsonValue &telephone);

    LUMENAR_PROPERTY(QString, Id, setId)
    LUMENAR_PROPERTY(QString, name, setName)
    LUMENAR_PROPERTY(QList<Base_0ne_Model>, telephone, setTelephone)
};
