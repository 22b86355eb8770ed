/*
 * Copies every row of the tables in kTables from an SQLite file into another database, all in one
 * transaction on the target. run parses the options, opens both stores and brings each to the
 * current schema, and refuses when they are the same store or when any target table already has a
 * row. It then builds one INSERT per table from its column list and replays each source row
 * through it. Every failure after the transaction starts rolls it back, so a partial copy is not
 * committed, and each numbered table has its numbering moved past the copied ids before the next
 * table starts.
 */
#include "MigrateCommand.h"

#include "DemoConfig.h"
#include "DemoSchema.h"
#include "DemoStore.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace {

// One table to copy: its name, and its columns separated by a comma and a space, read from the
// source and written to the target in the same order.
struct Table
{
    const char *name;
    const char *columns;
    bool numbered; // rows keep their ids; new ones must come after them
};

// In an order that keeps every reference pointing at a copied row.
const Table kTables[] = {
    {"users", "id, account, password_hash, nick, user_iden, kvuser, device_id, created_at, password_version", true},
    {"sms_codes", "phone, purpose, code, sent_at, tries", false},
    {"sessions", "token_hash, user_id, password_version, created_at, last_used_at", false},
    {"attempt_counts", "kind, address, subject, attempts, last_at", false},
    {"ask_questions", "id, question, usernick, user_id, sid, tags, referer, isedit, asked_at, hidden", true},
    {"ask_answers", "id, question_id, answer, nick, user_id, sid, referer, isedit, accept_state, answered_at, hidden",
     true},
    {"bookings",
     "id, shop_id, shop_name, shop_address, city_name, item_id, item_name, name, telephone, people, remarks,"
     " booked_time, user_id, uuid, status, created_at, note",
     true},
    {"vip_members", "user_id, status, name, phone, remark, reason, begintime, endtime, cardnum, cardname, applied_at",
     false},
    {"vip_programmes", "vanta_id, type", false},
    {"staff", "id, name, nick, role, password_hash, must_change, password_version, created_at", true},
    {"staff_audit", "id, staff_id, staff_name, at, action, subject, before_text, after_text", true},
    {"staff_pictures", "id, bytes, content_type, width, height, created_at", true},
    {"staff_offers", "id, title, content, picture_id, published_at, updated_at, expired", true},
    {"staff_articles", "id, category_id, title, summary, content, picture_id, published_at, updated_at, expired", true},
};

} // namespace

int MigrateCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Copies the platform's state from an SQLite file to another "
                                                    "database, such as PostgreSQL."));
    parser.addHelpOption();
    const QCommandLineOption fromOption(QStringLiteral("from"), QStringLiteral("The SQLite file to copy from."),
                                        QStringLiteral("file"));
    const QCommandLineOption dbOption(QStringLiteral("db"),
                                      QStringLiteral("The database to copy to (postgresql://USER@HOST:PORT/DB)."),
                                      QStringLiteral("database"));
    const QCommandLineOption passwordFileOption(QStringLiteral("db-password-file"),
                                                QStringLiteral("File whose first line is the database password."),
                                                QStringLiteral("file"));
    parser.addOptions({fromOption, dbOption, passwordFileOption});
    const QString usage = QStringLiteral("Usage: lumenar-demo-platform migrate --from FILE --db URL "
                                         "[--db-password-file FILE]\n");
    // QCommandLineParser takes its first entry as the program's name, so the command's name is put
    // in front of the arguments that follow "migrate".
    if (!parser.parse(QStringList{QString::fromLatin1(kName)} + arguments)) {
        err << parser.errorText() << '\n' << usage;
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << usage;
        return 0;
    }
    // Both locations are required and no loose words are taken; either fault is a usage error,
    // exit 2.
    if (!parser.isSet(fromOption) || !parser.isSet(dbOption) || !parser.positionalArguments().isEmpty()) {
        err << usage;
        return 2;
    }
    QString from = parser.value(fromOption);
    // A "sqlite:" prefix, seven characters long, is accepted and dropped so that the path can be
    // checked as a file on disk.
    if (from.startsWith(QLatin1String("sqlite:")))
        from = from.mid(7);
    if (!QFileInfo(from).isFile()) {
        err << "no SQLite file " << from << '\n';
        return 1;
    }
    QString error;
    QString password;
    if (parser.isSet(passwordFileOption)) {
        // An unreadable password file is reported as a usage error (exit 2), unlike a store that
        // fails to open (exit 1).
        const std::optional<QString> read = DemoConfig::passwordFrom(parser.value(passwordFileOption), &error);
        if (!read) {
            err << error << '\n';
            return 2;
        }
        password = *read;
    }

    DemoStore source;
    DemoStore target;
    // Both stores are upgraded first, so the source's columns match kTables and the target already
    // has every table before any row is read.
    if (!source.open(QStringLiteral("sqlite:") + from, &error) || !DemoSchema::upgrade(source, &error) ||
        !target.open(DemoConfig::databaseOf(parser.value(dbOption)), &error, password) ||
        !DemoSchema::upgrade(target, &error)) {
        err << error << '\n';
        return 1;
    }
    // Comparing the stores' names catches a --db that names the source file itself, where rows
    // would be inserted into the tables they are read from.
    if (source.name() == target.name()) {
        err << "the file and the database are the same\n";
        return 1;
    }

    // No platform may start on the target meanwhile.
    if (!target.transaction() || !target.lockFor(DemoSchema::kStartUpLock)) {
        err << "cannot start a transaction on " << target.name() << '\n';
        return 1;
    }
    for (const Table &table : kTables) {
        const QString name = QString::fromLatin1(table.name);
        // A valid scalar means the query found a row. Any non-empty table refuses the whole copy
        // before anything is written, so the copied ids cannot clash with ids already there.
        if (target.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(name)).isValid()) {
            target.rollback();
            err << target.name() << " is not empty (" << name << " has rows): copy into a new database, before "
                << "any platform started on it\n";
            return 1;
        }
    }
    for (const Table &table : kTables) {
        const QString name = QString::fromLatin1(table.name);
        const QString columns = QString::fromLatin1(table.columns);
        // There is one placeholder per column, counted as the commas plus one: "vanta_id, type"
        // has one comma and gets "?, ?".
        const qsizetype count = columns.count(QLatin1Char(',')) + 1;
        QStringList marks;
        for (qsizetype i = 0; i < count; ++i)
            marks << QStringLiteral("?");
        // Table and column names are this file's own.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, columns, marks.join(QStringLiteral(", ")));
        const QStringList keys = columns.split(QStringLiteral(", "));
        qsizetype copied = 0;
        for (const QVariantMap &row : source.rows(QStringLiteral("SELECT %1 FROM %2").arg(columns, name))) {
            QVariantList values;
            // Values are taken from the row map by column name, in the list's order, so they line
            // up with the insert's placeholders.
            for (const QString &key : keys)
                values << row.value(key.trimmed());
            // A failed insert ends the migration and rolls back every table already copied in this
            // run.
            if (!target.exec(insert, values)) {
                target.rollback();
                err << "copying a row of " << name << " failed; nothing was copied\n";
                return 1;
            }
            ++copied;
        }
        // This runs once per numbered table, after its last row, so that ids the target hands out
        // later come after every copied id.
        if (table.numbered && !target.idsInserted(name)) {
            target.rollback();
            err << "cannot move the numbering of " << name << " past the copied rows\n";
            return 1;
        }
        out << name << ": " << copied << " rows\n";
    }
    // The copied rows become visible on the target only here; until this point the start-up lock
    // keeps any platform from starting on it.
    if (!target.commit()) {
        err << "cannot commit the copy; nothing was copied\n";
        return 1;
    }
    out << "copied " << source.name() << " to " << target.name() << '\n';
    return 0;
}
