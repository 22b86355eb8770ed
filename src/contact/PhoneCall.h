#pragma once

#include <QString>

// Calls from the contact screens: only a phone places calls; elsewhere the
// user is told so.
class PhoneCall
{
public:
    static constexpr const char *kPhoneModel = "iPhone";
    static constexpr const char *kNoPhoneMessage = "该设备不支持电话功能!";

    // True on a phone; otherwise shows the notice and returns false.
    static bool canCall();
    // Asks the system to call "tel:<number>" (the call starts at once).
    static bool dial(const QString &number);
};
