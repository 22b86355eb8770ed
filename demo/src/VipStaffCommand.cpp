/*
 * Runs the staff's vip subcommand. It parses the arguments with QCommandLineParser and checks the
 * action's argument count before any database is touched. It then opens the store named by the
 * database options, upgrades its schema and carries out one action through VipMembers. Results go
 * to out and problems to err; exit code 2 means usage, 1 a refused store or action, and 0 success.
 * approve, reject and review end by reading the application back and printing its state.
 */
#include "VipStaffCommand.h"

#include "CommandDatabase.h"
#include "DemoConfig.h"
#include "DemoContext.h"
#include "DemoSchema.h"
#include "VipMembers.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Any other value, including the -1 passed when no row is found after a decision, prints
// "unknown".
const char *statusName(int status)
{
    switch (status) {
    case VipMembers::kRejected: return "rejected";
    case VipMembers::kMember: return "member";
    case VipMembers::kSubmitted: return "submitted";
    case VipMembers::kUnderReview: return "under review";
    default: return "unknown";
    }
}

void list(DemoStore &store, QTextStream &out)
{
    const QList<QVariantMap> rows = VipMembers::all(store);
    if (rows.isEmpty()) {
        out << "no applications\n";
        return;
    }
    for (const QVariantMap &row : rows) {
        auto text = [&row](const char *key) { return row.value(QLatin1String(key)).toString(); };
        // One tab-separated line per application gives user, status word, name, phone and the
        // application time in local time. Remark, reason and card follow only when they are not
        // empty.
        out << text("user_id") << '\t' << statusName(row.value(QStringLiteral("status")).toInt()) << '\t'
            << text("name") << '\t' << text("phone") << '\t'
            << QDateTime::fromSecsSinceEpoch(row.value(QStringLiteral("applied_at")).toLongLong())
                   .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!text("remark").isEmpty())
            out << "\tremark: " << text("remark");
        if (!text("reason").isEmpty())
            out << "\treason: " << text("reason");
        // Only rows with a card number get the card part, and only approve sets a card number.
        if (!text("cardnum").isEmpty())
            out << "\tcard: " << text("cardname") << ' ' << text("cardnum") << " until " << text("endtime");
        out << '\n';
    }
}

} // namespace

int VipStaffCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Membership applications: list them, approve, reject or mark "
                                                    "one under review, set the programme's type."));
    parser.addHelpOption();
    const CommandDatabase databaseOptions(parser);
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder with the sample data files."),
                                        QStringLiteral("dir"), DemoConfig::defaultDataDir());
    const QCommandLineOption cardOption(QStringLiteral("card"), QStringLiteral("Card name given on approval."),
                                        QStringLiteral("name"), QString::fromUtf8(VipMembers::kDefaultCardName));
    parser.addOptions({dataOption, cardOption});
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("list, approve, reject, review or type"));

    const QString usage = QStringLiteral("Usage: lumenar-demo-platform vip [--db DATABASE] list | approve USER_ID "
                                         "[--card NAME] | reject USER_ID REASON... | review USER_ID | type 1|2|3\n");
    // The parser takes the first entry as the program name, so "vip" is put back in front of the
    // arguments that followed it.
    if (!parser.parse(QStringList{QStringLiteral("vip")} + arguments)) {
        err << parser.errorText() << '\n' << usage;
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << usage;
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    const QString action = args.value(0);
    const bool needsUser =
        action == QLatin1String("approve") || action == QLatin1String("reject") || action == QLatin1String("review");
    // wanted is the exact argument count including the action: list takes nothing more and type
    // takes one value. Other actions get 0 and depend on needsUser. For example "reject 42 too
    // late" has four arguments and passes the at-least-three test, while "approve 42 extra" fails.
    const qsizetype wanted = action == QLatin1String("list") ? 1 : action == QLatin1String("type") ? 2 : 0;
    const bool shapeOk = (wanted > 0 && args.size() == wanted) ||
        (needsUser && (action == QLatin1String("reject") ? args.size() >= 3 : args.size() == 2));
    if (!shapeOk) {
        err << usage;
        return 2;
    }

    DemoConfig config;
    // The data folder is made absolute before the context is built; its default comes from
    // DemoConfig.
    config.dataDir = QDir(parser.value(dataOption)).absolutePath();
    QString error;
    if (!databaseOptions.read(parser, &config.database, &config.dbPassword, &error)) {
        err << error << '\n';
        return 2;
    }
    DemoContext context(config);
    // The schema is upgraded on every run, so the command also works on a state file the server
    // has never opened.
    if (!context.store().open(config.database, &error, config.dbPassword) ||
        !DemoSchema::upgrade(context.store(), &error)) {
        err << "cannot open " << config.database << ": " << error << '\n';
        return 1;
    }

    if (action == QLatin1String("list")) {
        list(context.store(), out);
        return 0;
    }
    if (action == QLatin1String("type")) {
        bool ok = false;
        const int type = args.at(1).toInt(&ok);
        // The type is stored for the context's own enterprise id.
        if (!ok || type < 1 || type > 3) {
            err << "the type is 1 (card only), 2 or 3 (by application)\n";
            return 2;
        }
        if (!VipMembers::setProgrammeType(context.store(), context.enterpriseId(), type)) {
            err << "could not set the type\n";
            return 1;
        }
        out << "enterprise " << context.enterpriseId() << ": membership type " << type << '\n';
        return 0;
    }

    bool ok = false;
    // Only approve, reject and review reach this point, and their shape check guarantees a second
    // argument.
    const qint64 user = args.at(1).toLongLong(&ok);
    if (!ok || user <= 0) {
        err << "not a user id: " << args.at(1) << '\n';
        return 2;
    }
    bool done = false;
    if (action == QLatin1String("approve")) {
        const QString cardName = parser.value(cardOption).trimmed();
        // && short-circuits, so a blank card name never reaches approve, and the error text for it
        // is set just below.
        done =
            !cardName.isEmpty() && VipMembers::approve(context.store(), user, context.enterpriseId(), cardName, &error);
        if (cardName.isEmpty())
            error = QStringLiteral("the card needs a name");
    } else if (action == QLatin1String("reject")) {
        // Everything after the user id is joined with single spaces, so a reason of several
        // unquoted words works.
        done = VipMembers::reject(context.store(), user, args.mid(2).join(QLatin1Char(' ')), &error);
    } else {
        done = VipMembers::review(context.store(), user, &error);
    }
    if (!done) {
        err << error << '\n';
        return 1;
    }
    // The row is read back so that the printed status is what the store now holds; a missing row
    // prints "unknown".
    const std::optional<QVariantMap> row = VipMembers::find(context.store(), user);
    out << "user " << user << ": " << statusName(row ? row->value(QStringLiteral("status")).toInt() : -1);
    if (row && !row->value(QStringLiteral("cardnum")).toString().isEmpty())
        out << ", card " << row->value(QStringLiteral("cardnum")).toString() << " until "
            << row->value(QStringLiteral("endtime")).toString();
    out << '\n';
    return 0;
}
