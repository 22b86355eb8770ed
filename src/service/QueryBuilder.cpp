#include "service/QueryBuilder.h"

#include "util/MD5.h"

#include <cstring>

namespace {
bool isAsciiAlnum(uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

QByteArray escape(QStringView text, const char *keep)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const uchar c = uchar(ch);
        if (isAsciiAlnum(c) || (c < 0x80 && c != 0 && std::strchr(keep, ch))) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0xF]);
        }
    }
    return out;
}

// The characters the standard URL escaping leaves alone.
constexpr const char kTemplateKeep[] = "-_.!~*'();/?:@&=+$,";
// In a value, the query delimiters are escaped too.
constexpr const char kValueKeep[] = "-_.!~*'();/:@$,";
}

QueryBuilder::QueryBuilder(const QString &base)
{
    appendLiteral(base);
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
    return escape(text, kTemplateKeep);
}

QByteArray QueryBuilder::escapeValue(QStringView text)
{
    return escape(text, kValueKeep);
}

QString QueryBuilder::nullText()
{
    return QStringLiteral("(null)");
}
