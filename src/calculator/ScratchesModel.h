#pragma once

#include "calculator/Base_Two_Model.h"
#include "util/Property.h"

#include <QJsonValue>
#include <QList>
#include <optional>

// One body-scratch premium table: the payout amount and its three car-price
// brackets (below 300000, above 500000, 300000 to 500000 yuan).
class ScratchesModel
{
public:
    // interval from "interval" ("price" → type, "type" → rate), payout_amount
    // from "payout_amount". Nothing for a value that is not an object
    // (missing, "" included).
    static std::optional<ScratchesModel> initWithDictory(const QJsonValue &dictionary);

    LUMENAR_PROPERTY(QList<Base_Two_Model>, interval, setInterval)
    LUMENAR_PROPERTY(float, payout_amount, setPayout_amount)
};
