#pragma once

#include <QString>

// Calls to a number, from every screen that offers one: only a phone places
// calls, and a device that cannot (no phone, or a desktop without a telephone
// handler) tells the user so instead of doing nothing.
class PhoneCall
{
public:
    static constexpr const char *kPhoneModel = "iPhone";
    static constexpr const char *kNoPhoneMessage = "该设备不支持电话功能!";

    // True on a phone; otherwise shows the notice and returns false.
    static bool canCall();
    // Asks the system to call "tel:<number>" (the call starts at once); when
    // the system refuses the address, shows the notice and returns false.
    static bool dial(const QString &number);
    // canCall(), then dial().
    static bool call(const QString &number);
};
