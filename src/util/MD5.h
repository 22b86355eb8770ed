#pragma once

#include <QString>

// MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
QString MD5(const QString &text);
