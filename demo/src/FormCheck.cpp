/*
 * Collects checks on form fields and keeps only the first problem found: require stores a message
 * only when its condition fails and no earlier check has failed. Every check returns the same
 * object, so calls can be chained. name, telephone and remark build on require and on text, which
 * tests for control characters and for length.
 */
#include "FormCheck.h"

#include <QRegularExpression>

FormCheck &FormCheck::name(const QString &value, int maxLength, const QString &whenMissing)
{
    // The literal strings "null" and "(null)" count as a missing name, as does an empty one.
    const bool missing = value.isEmpty() || value == QLatin1String("null") || value == QLatin1String("(null)");
    require(!missing, whenMissing);
    return text(QStringLiteral("姓名"), value, maxLength, Lines::One);
}

FormCheck &FormCheck::telephone(const QString &value, const QString &whenMissing)
{
    require(!value.isEmpty(), whenMissing);
    // An empty number fails both checks, but only whenMissing is kept because the first message
    // wins.
    return require(isTelephone(value), QStringLiteral("手机号码格式不正确"));
}

FormCheck &FormCheck::remark(const QString &value, int maxLength, Lines lines)
{
    return text(QStringLiteral("备注"), value, maxLength, lines);
}

FormCheck &FormCheck::require(bool holds, const QString &problem)
{
    if (!holds && !failed())
        m_problem = problem;
    return *this;
}

FormCheck &FormCheck::text(const QString &label, const QString &value, int maxLength, Lines lines)
{
    require(isPlainText(value, lines),
            label +
                (lines == Lines::One ? QStringLiteral("不能含有换行或控制字符") : QStringLiteral("不能含有控制字符")));
    // The length is counted in QString UTF-16 units, so a character outside the Basic Multilingual
    // Plane counts as two.
    return require(value.size() <= maxLength, QStringLiteral("%1不能超过%2字").arg(label).arg(maxLength));
}

bool FormCheck::isPlainText(const QString &text, Lines lines)
{
    for (const QChar c : text) {
        // Lines::Many lets only "\n" through; "\r" is still Other_Control and is refused.
        if (c == QLatin1Char('\n') && lines == Lines::Many)
            continue;
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return false;
        default: break;
        }
    }
    return true;
}

bool FormCheck::isTelephone(const QString &text)
{
    // Anchored as a whole: "$" alone would also match before a final line feed.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\+?[0-9]+(-[0-9]+)*")));
    // The length bounds are tested before the pattern, so a number that is too short or too long
    // never reaches the regular expression.
    return text.size() >= kMinTelephoneLength && text.size() <= kMaxTelephoneLength && pattern.match(text).hasMatch();
}
