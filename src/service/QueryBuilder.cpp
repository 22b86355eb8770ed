#include "service/QueryBuilder.h"

#include "util/MD5.h"

namespace {
// Beside letters, digits and - . _ ~, the characters the standard URL
// escaping leaves alone.
constexpr char kTemplateKeep[] = "!*'();/?:@&=+$,";
// In a value, the query delimiters are escaped too.
constexpr char kValueKeep[] = "!*'();/:@$,";
}

QueryBuilder::QueryBuilder(const QString &origin, QStringView path)
    : m_text(origin)
{
    // The origin is an address already ("http://[::1]:8700" included): it is
    // taken as it stands, never escaped.
    const QUrl parsed(origin, QUrl::StrictMode);
    m_encoded = parsed.isValid() ? parsed.toEncoded() : origin.toUtf8();
    appendLiteral(path);
}

QueryBuilder &QueryBuilder::append(QStringView pattern, const QStringList &values)
{
    qsizetype next = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != u'%' || (pattern[i + 1] != u'@' && pattern[i + 1] != u'd'))
            continue;
        appendLiteral(pattern.sliced(start, i - start));
        Q_ASSERT_X(next < values.size(), "QueryBuilder::append", "fewer values than placeholders");
        appendValue(next < values.size() ? values.at(next) : QString());
        ++next;
        start = i + 2;
        ++i;
    }
    appendLiteral(pattern.sliced(start));
    Q_ASSERT_X(next == values.size(), "QueryBuilder::append", "more values than placeholders");
    return *this;
}

QueryBuilder &QueryBuilder::appendLiteral(QStringView text)
{
    m_text += text;
    m_encoded += escapeTemplate(text);
    return *this;
}

QueryBuilder &QueryBuilder::appendValue(const QString &value)
{
    const QString written = value.isNull() ? nullText() : value;
    m_text += written;
    m_encoded += escapeValue(written);
    return *this;
}

QString QueryBuilder::digest(const QString &tail) const
{
    return MD5(m_text + tail);
}

QUrl QueryBuilder::url() const
{
    // Everything is escaped already; strict parsing keeps the text unchanged.
    return QUrl::fromEncoded(m_encoded, QUrl::StrictMode);
}

QByteArray QueryBuilder::escapeTemplate(QStringView text)
{
    return text.toUtf8().toPercentEncoding(kTemplateKeep);
}

QByteArray QueryBuilder::escapeValue(QStringView text)
{
    return text.toUtf8().toPercentEncoding(kValueKeep);
}

QString QueryBuilder::nullText()
{
    return QStringLiteral("(null)");
}
