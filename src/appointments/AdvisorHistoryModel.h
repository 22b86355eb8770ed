#pragma once

#include "util/Property.h"

#include <QJsonValue>
#include <QString>

// One booking of the history, every field as the service sent it (null when
// the key is absent or holds no text).
class AdvisorHistoryModel
{
public:
    // Always a record: a value that is not an object (null, "" included)
    // gives one with every field null.
    static AdvisorHistoryModel initWithDictory(const QJsonValue &dictionary);

    LUMENAR_PROPERTY(QString, Id, setId)
    LUMENAR_PROPERTY(QString, shopId, setShopId)
    LUMENAR_PROPERTY(QString, cityname, setCityname)
    LUMENAR_PROPERTY(QString, name, setName)
    LUMENAR_PROPERTY(QString, address, setAddress)
    LUMENAR_PROPERTY(QString, status, setStatus)
    LUMENAR_PROPERTY(QString, type, setType)
    LUMENAR_PROPERTY(QString, remarks, setRemarks)
    LUMENAR_PROPERTY(QString, time, setTime)
    // The staff's note to the customer on the status (null when none).
    LUMENAR_PROPERTY(QString, note, setNote)
};
