#pragma once

#include <QString>

// How the account service keeps passwords: never the digest the client
// sends, but an Argon2id hash of it (libsodium's crypto_pwhash_str record,
// "$argon2id$v=19$m=...,t=...,p=...$salt$hash", at the interactive limits).
// The client's login sends the MD5 hex digest of the password; registration
// and reset send the password itself, which is digested the same way first
// (digestOf).
//
// Records of earlier versions ("pbkdf2-sha256$iterations$salt$hash", salt and
// hash in hex) are still checked; needsRehash() tells the login to replace
// such a record once the password it was made from has been given.
class PasswordHash
{
public:
    // The lower-case MD5 hex of a password as typed.
    static QString digestOf(const QString &password);
    // A new record for the digest, with a fresh random salt; empty when the
    // hash could not be made (out of memory).
    static QString make(const QString &digest);
    // Whether the digest (any letter case) is the one the record was made from.
    static bool matches(const QString &record, const QString &digest);
    // A record of an older scheme or of weaker limits than make() uses today.
    static bool needsRehash(const QString &record);
    // A record this class can check.
    static bool isRecord(const QString &text);
};
