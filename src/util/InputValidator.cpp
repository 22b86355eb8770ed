/*
 * Checks form input against anchored patterns compiled once, so the whole text must match.
 */
#include "util/InputValidator.h"

#include <QRegularExpression>

bool InputValidator::validateEmail(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}

bool InputValidator::validateTel(const QString &text)
{
    // Eleven digits, starting with 1, then 3, 4, 5 or 8.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("^1[3,4,5,8]\\d{9}$")));
    return pattern.match(text).hasMatch();
}
