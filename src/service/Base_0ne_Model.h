#pragma once

#include "util/Property.h"

#include <QJsonValue>
#include <QString>
#include <optional>

// A pair of texts: loan rates (month rate, term label), store telephone
// numbers (label, number) and appointment items (name, identifier).
class Base_0ne_Model
{
public:
    // type from "type", rate from "id". Nothing for a value that is not an
    // object (missing, "" included).
    static std::optional<Base_0ne_Model> initWithDictory(const QJsonValue &dictionary);

    LUMENAR_PROPERTY(QString, type, setType)
    LUMENAR_PROPERTY(QString, rate, setRate)
};
