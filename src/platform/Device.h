#pragma once

#include <QString>

// What the device tells the app about itself.
class Device
{
public:
    // Setting DEVICE_MODEL, "iPhone" by default.
    static QString model();
    // Setting DEVICE_ID, else an identifier made once and kept in the app home
    // (at most 40 characters).
    static QString uniqueIdentifier();
};
