/*
 * Builds the completion lists for a typed e-mail text from a fixed list of seven domain suffixes.
 */
#include "accounts/EmailSuggestions.h"

const QStringList &EmailSuggestions::domains()
{
    static const QStringList list = {
        QStringLiteral("@qq.com"),      QStringLiteral("@163.com"),  QStringLiteral("@126.com"),
        QStringLiteral("@sina.com"),    QStringLiteral("@sohu.com"), QStringLiteral("@gmail.com"),
        QStringLiteral("@hotmail.com"),
    };
    return list;
}

EmailSuggestions::Result EmailSuggestions::suggest(const QString &text, bool withTyped)
{
    Result result;
    if (withTyped && !text.isEmpty())
        result.savedContent.append(text);
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at > 0) {
        const QString typedDomain = text.mid(at);
        const QString name = text.left(at);
        for (const QString &domain : domains()) {
            if (domain.startsWith(typedDomain, Qt::CaseInsensitive)) {
                result.filteredListContent.append(domain);
                result.savedContent.append(name + domain);
            }
        }
        return result;
    }
    for (const QString &domain : domains()) {
        result.filteredListContent.append(domain);
        result.savedContent.append(text + domain);
    }
    return result;
}
