#pragma once

#include <QString>

// How the account service keeps passwords: never the digest the client
// sends, but a salted PBKDF2-SHA256 of it, as "pbkdf2-sha256$iterations$salt$hash"
// (salt and hash in hex). The client's login sends the MD5 hex digest of the
// password; registration and reset send the password itself, which is
// digested the same way first (digestOf).
class PasswordHash
{
public:
    static constexpr int kIterations = 10000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kHashBytes = 32;

    // The lower-case MD5 hex of a password as typed.
    static QString digestOf(const QString &password);
    // A new record for the digest, with a fresh random salt.
    static QString make(const QString &digest);
    // Whether the digest (any letter case) is the one the record was made from.
    static bool matches(const QString &record, const QString &digest);
    // A record this class can check.
    static bool isRecord(const QString &text);
};
