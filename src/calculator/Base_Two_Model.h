#pragma once

#include "util/Property.h"

#include <QString>

// A premium or rate entry of the factor tables: a number and a label or rate
// text (glass rates, third-party premiums, scratch brackets).
class Base_Two_Model
{
    LUMENAR_PROPERTY(float, type, setType)
    LUMENAR_PROPERTY(QString, rate, setRate)
};
