/*
 * Runs the "staff" shell command. It parses the options, checks the action and role, opens the
 * database named by the CommandDatabase options and upgrades its schema, then lists or adds
 * accounts through StaffAccounts. Usage errors return 2 before the database is touched; a store or
 * account refusal returns 1.
 */
#include "StaffCommand.h"

#include "CommandDatabase.h"
#include "DemoSchema.h"
#include "DemoStore.h"
#include "StaffAccounts.h"
#include "StaffRole.h"

#include <QCommandLineParser>
#include <QTextStream>

int StaffCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Staff accounts of the staff desk: add one, list them."));
    parser.addHelpOption();
    const CommandDatabase databaseOptions(parser);
    const QCommandLineOption roleOption(QStringLiteral("role"), QStringLiteral("advisor, editor or manager."),
                                        QStringLiteral("role"));
    const QCommandLineOption nickOption(QStringLiteral("nick"),
                                        QStringLiteral("The name customers see beside answers (default: NAME)."),
                                        QStringLiteral("nick"));
    parser.addOptions({roleOption, nickOption});
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("add NAME --role ROLE, or list"));

    const QString usage = QStringLiteral("Usage: lumenar-demo-platform staff [--db DATABASE] add NAME --role "
                                         "advisor|editor|manager [--nick NICK] | list\n");
    // QCommandLineParser treats the first element as the program name, so "staff" is put in front
    // to keep the real arguments positional.
    if (!parser.parse(QStringList{QStringLiteral("staff")} + arguments)) {
        err << parser.errorText() << '\n' << usage;
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << usage;
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    const QString action = args.value(0);
    // "add" needs exactly the name after it and a --role, and "list" takes nothing more; anything
    // else prints the usage.
    const bool adding = action == QLatin1String("add") && args.size() == 2 && parser.isSet(roleOption);
    const bool listing = action == QLatin1String("list") && args.size() == 1;
    if (!adding && !listing) {
        err << usage;
        return 2;
    }
    // The role is checked before the database opens, so a mistyped role touches nothing; add
    // checks it again.
    if (adding && !StaffRole::isRole(parser.value(roleOption))) {
        err << "unknown role " << parser.value(roleOption) << " (advisor, editor or manager)\n";
        return 2;
    }

    QString error;
    QString database;
    QString password;
    if (!databaseOptions.read(parser, &database, &password, &error)) {
        err << error << '\n';
        return 2;
    }
    DemoStore store;
    // The schema is upgraded before any query, so both actions work on a fresh or older database
    // file.
    if (!store.open(database, &error, password) || !DemoSchema::upgrade(store, &error)) {
        err << "cannot open " << store.name() << ": " << error << '\n';
        return 1;
    }
    StaffAccounts accounts(store);
    if (listing) {
        // One tab-separated line per account, in id order: name, role, nick, and a marker while
        // the first password is unchanged.
        for (const StaffMember &member : accounts.all())
            out << member.name << '\t' << member.role << '\t' << member.nick
                << (member.mustChange ? "\tfirst password not yet changed" : "") << '\n';
        return 0;
    }
    const QString name = args.at(1);
    const QString oneTime = accounts.add(name, parser.value(nickOption), parser.value(roleOption), &error);
    // A null text from add means refused, with the reason already in error.
    if (oneTime.isNull()) {
        err << error << '\n';
        return 1;
    }
    // The one place the password is ever shown; it is kept only as a hash.
    out << "staff account " << name << " (" << parser.value(roleOption) << ") added\n"
        << "one-time password: " << oneTime << '\n'
        << "it must be changed at the first login on /staff/\n";
    return 0;
}
