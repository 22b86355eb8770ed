#pragma once

#include <QString>
#include <QStringList>

// The e-mail address suggestions of the login and e-mail registration forms:
// the typed name completed with the domains of the common public mail
// services.
class EmailSuggestions
{
public:
    // The seven suffixes, in the order they are suggested.
    static const QStringList &domains();

    struct Result
    {
        QStringList filteredListContent; // the suffixes that match
        QStringList savedContent;        // the addresses shown
    };

    // withTyped: the login form, where a non-empty text is itself the first
    // suggestion. A last at sign after the first character splits the text
    // into a name and a typed domain, which the suffixes must begin with
    // (ignoring case); otherwise every suffix follows the whole text.
    static Result suggest(const QString &text, bool withTyped);
};
