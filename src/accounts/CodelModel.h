#pragma once

#include "util/Property.h"

#include <QJsonValue>
#include <QString>
#include <optional>

// The account service's answer to an SMS code request.
class CodelModel
{
public:
    // Nothing for a value that is not an object (missing, "" included).
    static std::optional<CodelModel> initWithDictionary(const QJsonValue &dictionary);

    LUMENAR_PROPERTY(int, leftTimes, setLeftTimes)
    LUMENAR_PROPERTY(int, nextGetTiming, setNextGetTiming) // seconds before the next code
    LUMENAR_PROPERTY(int, validMinutes, setValidMinutes)
    LUMENAR_PROPERTY(QString, phone, setPhone)
};
