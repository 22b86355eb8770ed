#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

// Builds a request address piece by piece and keeps two forms of it side by
// side: the plain text (what signatures are computed over) and the escaped
// text that goes on the wire.
//
// Template text is escaped like the platform's standard URL escaping: letters,
// digits and - _ . ! ~ * ' ( ) ; / ? : @ & = + $ , stay as they are, anything
// else (spaces, non-ASCII, " < > [ \ ] ^ ` { | } % #, control characters)
// becomes %XX of its UTF-8 bytes. Values are escaped the same way and also get
// & = ? + encoded, so that no typed text can add or change a query key.
class QueryBuilder
{
public:
    // Starts with an origin (scheme://host[:port]), which is not escaped, and
    // the template text of the path that follows it.
    explicit QueryBuilder(const QString &origin = QString(), QStringView path = {});

    // Appends a template; every "%@" or "%d" in it takes the next value, in
    // order. A null value is written "(null)", an empty one as nothing.
    QueryBuilder &append(QStringView pattern, const QStringList &values = {});
    // Appends template text with no placeholders.
    QueryBuilder &appendLiteral(QStringView text);
    // Appends one value.
    QueryBuilder &appendValue(const QString &value);

    // The unescaped text built so far.
    QString text() const { return m_text; }
    // The escaped text built so far.
    QByteArray encoded() const { return m_encoded; }
    // MD5 (32 lower-case hex digits) of the unescaped text followed by tail.
    QString digest(const QString &tail) const;
    // The address; toString(QUrl::FullyEncoded) gives encoded() back.
    QUrl url() const;

    static QByteArray escapeTemplate(QStringView text);
    static QByteArray escapeValue(QStringView text);
    // The text a missing value is written as.
    static QString nullText();

private:
    QString m_text;
    QByteArray m_encoded;
};
