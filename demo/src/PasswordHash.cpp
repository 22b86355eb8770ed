#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <optional>

namespace {

constexpr QStringView kScheme = u"pbkdf2-sha256";

QByteArray derive(const QString &digest, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, digest.toLower().toUtf8(), salt, iterations,
                                              PasswordHash::kHashBytes);
}

// Compares in time independent of where the texts differ.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<Parsed> parse(const QString &record)
{
    const QStringList parts = record.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return std::nullopt;
    bool ok = false;
    Parsed parsed;
    parsed.iterations = parts.at(1).toInt(&ok);
    parsed.salt = QByteArray::fromHex(parts.at(2).toLatin1());
    parsed.hash = QByteArray::fromHex(parts.at(3).toLatin1());
    if (!ok || parsed.iterations < 1000 || parsed.iterations > 1000000 || parsed.salt.size() < 8 ||
        parsed.hash.size() != PasswordHash::kHashBytes)
        return std::nullopt;
    return parsed;
}

} // namespace

QString PasswordHash::digestOf(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString PasswordHash::make(const QString &digest)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(digest, salt, kIterations).toHex()));
}

bool PasswordHash::matches(const QString &record, const QString &digest)
{
    const auto parsed = parse(record);
    return parsed && !digest.isEmpty() && sameBytes(derive(digest, parsed->salt, parsed->iterations), parsed->hash);
}

bool PasswordHash::isRecord(const QString &text)
{
    return parse(text).has_value();
}
