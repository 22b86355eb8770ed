/*
 * Verifies a request's "sign" by rebuilding the text the client hashed from the raw, still-escaped
 * query. The query is split at "&" before any decoding, so an escaped "&" stays inside its piece.
 * coveredPieces picks how many leading pieces a scheme covers, signedText decodes and joins them
 * behind the prefix and before the suffix, and verify compares the MD5 of that text with the
 * decoded "sign" value. A missing required piece gives -1, then a null text, then false.
 */
#include "SignatureCheck.h"

#include "DemoRequest.h"

#include <QCryptographicHash>
#include <QList>

namespace {

// A piece without "=" is all key, so "flag" has the key "flag"; the key is decoded before it is
// compared.
QString pieceKey(const QByteArray &rawPiece)
{
    const qsizetype eq = rawPiece.indexOf('=');
    return DemoRequest::decode(eq < 0 ? rawPiece : rawPiece.left(eq));
}

// Only the first before pieces are searched, so "id" or "ip" count for a scheme only when they
// come ahead of "sign".
qsizetype indexOfKey(const QList<QByteArray> &pieces, const QString &key, qsizetype before)
{
    for (qsizetype i = 0; i < before; ++i) {
        if (pieceKey(pieces.at(i)) == key)
            return i;
    }
    return -1;
}

QString joinDecoded(const QList<QByteArray> &pieces, qsizetype count)
{
    QStringList decoded;
    decoded.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        decoded << DemoRequest::decode(pieces.at(i));
    return decoded.join(QLatin1Char('&'));
}

} // namespace

SignatureCheck::SignatureCheck(QString suffix)
    : m_suffix(std::move(suffix))
{
}

qsizetype SignatureCheck::coveredPieces(Scheme scheme, const QByteArray &rawQuery) const
{
    const QList<QByteArray> pieces = rawQuery.split('&');
    // Example for "a=1&id=7&b=2&sign=x": "sign" is piece 3, so WholeUrl covers 3 pieces, UpToId
    // covers 2 ("a=1&id=7"), and PrivateKey gives -1 because no "ip" comes first.
    const qsizetype signIndex = indexOfKey(pieces, QStringLiteral("sign"), pieces.size());
    if (signIndex < 0)
        return -1;
    switch (scheme) {
    case Scheme::WholeUrl: return signIndex;
    case Scheme::UpToId: {
        const qsizetype idIndex = indexOfKey(pieces, QStringLiteral("id"), signIndex);
        return idIndex < 0 ? -1 : idIndex + 1;
    }
    case Scheme::PrivateKey: return indexOfKey(pieces, QStringLiteral("ip"), signIndex);
    }
    return -1;
}

QString SignatureCheck::signedText(Scheme scheme, const QString &host, const QString &path,
                                   const QByteArray &rawQuery) const
{
    // Empty pieces are kept: the client's text may hold "&&" and the signature covers it.
    const qsizetype covered = coveredPieces(scheme, rawQuery);
    if (covered < 0)
        return {};
    const QString text =
        QStringLiteral("http://") + host + path + QLatin1Char('?') + joinDecoded(rawQuery.split('&'), covered);
    if (scheme == Scheme::PrivateKey)
        return text + QStringLiteral("&privateKey=") + m_suffix;
    return text + m_suffix;
}

bool SignatureCheck::verify(Scheme scheme, const QString &host, const QString &path, const QByteArray &rawQuery) const
{
    const QString text = signedText(scheme, host, path, rawQuery);
    if (text.isNull())
        return false;
    QString sign;
    for (const QByteArray &piece : rawQuery.split('&')) {
        if (pieceKey(piece) == QLatin1String("sign")) {
            const qsizetype eq = piece.indexOf('=');
            sign = eq < 0 ? QString() : DemoRequest::decode(piece.mid(eq + 1));
            break;
        }
    }
    // An absent or empty sign fails; md5Hex gives lower-case hex, and the case-insensitive compare
    // also accepts an upper-case digest.
    return !sign.isEmpty() && sign.compare(md5Hex(text), Qt::CaseInsensitive) == 0;
}

QString SignatureCheck::md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
