/*
 * Makes and checks password records. New records are Argon2id strings from libsodium, and older
 * PBKDF2-SHA256 records are still parsed and verified. Both kinds hash the lower-cased digest, so
 * make, matches and needsRehash agree whatever letter case the client sends.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QStringList>
#include <optional>
#include <sodium.h>

namespace {

constexpr QStringView kArgonPrefix = u"$argon2id$";
constexpr QStringView kPbkdf2Scheme = u"pbkdf2-sha256";
constexpr int kPbkdf2HashBytes = 32;

// The interactive limits: about 64 MiB and a few tens of milliseconds a hash.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// Lower-casing makes "ABC…" and "abc…" the same secret for make and for matches.
QByteArray secretOf(const QString &digest)
{
    return digest.toLower().toUtf8();
}

struct Pbkdf2Record
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// A record is accepted only with exactly four '$'-separated parts led by the scheme name, 1000 to
// 1000000 iterations, a salt of at least 8 bytes and a 32-byte hash; any other text is not a
// record.
std::optional<Pbkdf2Record> parsePbkdf2(const QString &record)
{
    const QStringList parts = record.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kPbkdf2Scheme)
        return std::nullopt;
    bool ok = false;
    Pbkdf2Record parsed;
    parsed.iterations = parts.at(1).toInt(&ok);
    parsed.salt = QByteArray::fromHex(parts.at(2).toLatin1());
    parsed.hash = QByteArray::fromHex(parts.at(3).toLatin1());
    if (!ok || parsed.iterations < 1000 || parsed.iterations > 1000000 || parsed.salt.size() < 8 ||
        parsed.hash.size() != kPbkdf2HashBytes)
        return std::nullopt;
    return parsed;
}

bool isArgonRecord(const QString &text)
{
    // The length bound leaves room, in a crypto_pwhash_STRBYTES buffer, for the terminating zero
    // that libsodium's string functions expect.
    return text.startsWith(kArgonPrefix) && text.size() < crypto_pwhash_STRBYTES;
}

} // namespace

QString PasswordHash::digestOf(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString PasswordHash::make(const QString &digest)
{
    const QByteArray secret = secretOf(digest);
    char record[crypto_pwhash_STRBYTES];
    // libsodium reports failure with a nonzero result; make then returns an empty string, which
    // callers must check before storing it.
    if (crypto_pwhash_str_alg(record, secret.constData(), size_t(secret.size()), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(record);
}

bool PasswordHash::matches(const QString &record, const QString &digest)
{
    // An empty digest never matches, whatever the record holds.
    if (digest.isEmpty())
        return false;
    const QByteArray secret = secretOf(digest);
    if (isArgonRecord(record)) {
        const QByteArray text = record.toLatin1();
        return crypto_pwhash_str_verify(text.constData(), secret.constData(), size_t(secret.size())) == 0;
    }
    const auto parsed = parsePbkdf2(record);
    if (!parsed)
        return false;
    // The key is derived again with the record's own salt and iteration count, then compared with
    // sodium_memcmp, whose running time does not depend on where the bytes differ.
    const QByteArray derived = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, parsed->salt,
                                                                  parsed->iterations, kPbkdf2HashBytes);
    return derived.size() == parsed->hash.size() &&
        sodium_memcmp(derived.constData(), parsed->hash.constData(), size_t(derived.size())) == 0;
}

bool PasswordHash::needsRehash(const QString &record)
{
    // Every PBKDF2 record, and any other text that is not an Argon2id record, is marked for
    // replacement.
    if (!isArgonRecord(record))
        return true;
    const QByteArray text = record.toLatin1();
    return crypto_pwhash_str_needs_rehash(text.constData(), kOpsLimit, kMemLimit) != 0;
}

bool PasswordHash::isRecord(const QString &text)
{
    return isArgonRecord(text) || parsePbkdf2(text).has_value();
}
