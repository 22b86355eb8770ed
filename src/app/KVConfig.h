#pragma once

#include <QString>

// The enterprise's configuration, read from the defaults store at call time.
class KVConfig
{
public:
    static int getVantaID();
    static QString getVantaName();
    static QString getUmengKey();
    static QString getUmengChannel();
    static QString getAdTouchID();

    // Loads config.plist (an array of {"key", "value"} dictionaries) and
    // registers its pairs as the defaults' registration domain. A missing or
    // unreadable file registers nothing. Returns the number of pairs registered.
    static int registerConfigFile(const QString &path);

    // The enterprise identifier as the requests write it ("%d").
    static QString vantaIdText();
};
