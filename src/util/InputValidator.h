#pragma once

#include <QString>

// What the account and booking forms accept as an e-mail address and as a
// mobile number.
class InputValidator
{
public:
    static bool validateEmail(const QString &text);
    static bool validateTel(const QString &text);
};
