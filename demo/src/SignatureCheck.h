#pragma once

#include <QByteArray>
#include <QString>

// Checks the "sign" of a request the way the clients compute it: the MD5 (lower-case
// hex) of the request text before escaping. The text is rebuilt from the raw query as
// it came over the wire, piece by piece, so that escaped "&", "=" or "+" inside a value
// stay inside that value.
class SignatureCheck
{
public:
    enum class Scheme {
        // Content API: "http://" + host + path + "?" + the query before "&sign=", then the suffix.
        WholeUrl,
        // Appointment save with an identifier: the query up to and including the "id" piece,
        // then the suffix; the pieces after it are not covered.
        UpToId,
        // Account service: the query before "&ip=", then "&privateKey=" + suffix.
        PrivateKey,
    };

    explicit SignatureCheck(QString suffix);

    const QString &suffix() const { return m_suffix; }

    // The text the client signed, or a null string when the query lacks the pieces the
    // scheme needs (no "sign", no "id" before it, no "ip").
    QString signedText(Scheme scheme, const QString &host, const QString &path, const QByteArray &rawQuery) const;

    // How many leading pieces of the raw query (split at "&") the signature covers, or -1
    // when the query lacks the pieces the scheme needs.
    qsizetype coveredPieces(Scheme scheme, const QByteArray &rawQuery) const;

    // True when the query carries a "sign" equal to the digest of signedText().
    bool verify(Scheme scheme, const QString &host, const QString &path, const QByteArray &rawQuery) const;

    static QString md5Hex(const QString &text);

private:
    QString m_suffix;
};
