// Questions and answers: the enterprise's question list, a question's thread
// with its answers ten a page, and asking and answering, both signed over the
// whole URL. Sample questions come from ask/questions.json the first time the
// database is opened; everything asked or answered later is kept in the database.
// Answers are listed newest first, so a new reply shows on the first page.
// Questions and answers staff hid (as abusive) are left out everywhere.
#include "DemoContext.h"
#include "DemoRequest.h"
#include "DemoRouter.h"
#include "PageQuery.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Read through context.data() only while ask_questions has no rows; once any question exists, this
// file is never read again.
constexpr const char *kSeedFile = "ask/questions.json";
// Used twice: as the default page size given to PageQuery, and as the fixed size of the first
// answer page that qa_info embeds.
constexpr int kDefaultCount = 10;
constexpr int kMaxCount = 50;
// Compared with QString::size(), which counts UTF-16 code units, so a character outside the Basic
// Multilingual Plane counts as two toward the 500.
constexpr int kMaxTextLength = 500;
constexpr const char *kClientReferer = "手机客户端";
// Prefix of a guest's name; authorNick appends the last four characters of the device identifier
// to it.
constexpr const char *kGuestNick = "手机网友";

qint64 now()
{
    // Whole seconds since the epoch; asked_at and answered_at are stored in this unit, and the
    // list orderings compare them directly.
    return QDateTime::currentSecsSinceEpoch();
}

// Times are sent as the platform's local "yyyy-MM-dd HH:mm:ss" text.
QString timeText(qint64 seconds)
{
    // fromSecsSinceEpoch gives local time, so the same stored value prints differently on hosts in
    // different time zones.
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A parameter as stored: trimmed, and empty rather than NULL when absent.
QString field(const DemoRequest &request, const char *key)
{
    const QString value = request.trimmed(QLatin1String(key));
    // A null QString would bind as SQL NULL, so absent parameters are turned into empty text
    // before reaching INSERT statements.
    return value.isNull() ? QStringLiteral("") : value;
}

// The tables are DemoSchema's; this seeds the sample questions.
bool setupTables(DemoContext &context)
{
    DemoStore &store = context.store();
    // Seed once: a database that has questions keeps them.
    if (store.scalar(QStringLiteral("SELECT COUNT(*) FROM ask_questions")).toInt() > 0)
        return true;
    // A missing or empty seed file returns success with nothing stored; the count stays 0, so the
    // next setup tries the file again.
    const QJsonArray seeds = context.data().array(QString::fromLatin1(kSeedFile));
    if (seeds.isEmpty())
        return true;
    // Every seed time is measured back from one instant, so relative order survives, e.g.
    // hours_ago 1.5 gives seededAt - 5400, and a missing hours_ago gives seededAt itself.
    const qint64 seededAt = now();
    auto secondsAgo = [seededAt](const QJsonObject &o) {
        return seededAt - qint64(o.value(QLatin1String("hours_ago")).toDouble() * 3600);
    };
    // Every seeded question gets the enterprise's name as its tags, empty text if the profile has
    // no "name".
    const QString tags = context.data()
                             .object(QString::fromLatin1(DemoContext::kEnterpriseFile))
                             .value(QLatin1String("name"))
                             .toString();
    // All seeds go in one transaction; if it cannot start, setup reports failure and nothing is
    // stored.
    if (!store.transaction())
        return false;
    for (const QJsonValue &seedValue : seeds) {
        const QJsonObject seed = seedValue.toObject();
        // The id must be a JSON string: QJsonValue::toString() of a JSON number yields empty text,
        // which parses to 0 and is skipped below.
        const qint64 id = seed.value(QLatin1String("id")).toString().toLongLong();
        if (id <= 0 || seed.value(QLatin1String("question")).toString().isEmpty()) {
            qWarning("%s: a question without \"id\" or \"question\" is skipped", kSeedFile);
            continue;
        }
        // The seed's own id is inserted explicitly so the answers below can refer to it by
        // question_id.
        store.exec(QStringLiteral("INSERT INTO ask_questions (id, question, usernick, tags, referer, isedit, asked_at)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {id, seed.value(QLatin1String("question")).toString(),
                    seed.value(QLatin1String("usernick")).toString(), tags,
                    seed.value(QLatin1String("referer")).toString(), seed.value(QLatin1String("isedit")).toInt(),
                    secondsAgo(seed)});
        // A seed without "answers" yields an empty array, so the question is stored with no
        // replies; a seed answer's "accepted" becomes accept_state.
        for (const QJsonValue &answerValue : seed.value(QLatin1String("answers")).toArray()) {
            const QJsonObject answer = answerValue.toObject();
            store.exec(
                QStringLiteral("INSERT INTO ask_answers (question_id, answer, nick, referer, isedit,"
                               " accept_state, answered_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {id, answer.value(QLatin1String("answer")).toString(), answer.value(QLatin1String("nick")).toString(),
                 answer.value(QLatin1String("referer")).toString(), answer.value(QLatin1String("isedit")).toInt(),
                 answer.value(QLatin1String("accepted")).toInt(), secondsAgo(answer)});
        }
    }
    // commit() runs only when idsInserted succeeds, because && short-circuits.
    return store.idsInserted(QStringLiteral("ask_questions")) && store.commit();
}

// Every value is sent as text, and comment_total and vote_total are always "0" since no table here
// holds comments or votes.
QJsonObject answerEntry(const QVariantMap &row)
{
    return QJsonObject{
        {QStringLiteral("answer_id"), row.value(QStringLiteral("id")).toString()},
        {QStringLiteral("answer_nick"), row.value(QStringLiteral("nick")).toString()},
        {QStringLiteral("answer_time"), timeText(row.value(QStringLiteral("answered_at")).toLongLong())},
        {QStringLiteral("answer"), row.value(QStringLiteral("answer")).toString()},
        {QStringLiteral("comment_total"), QStringLiteral("0")},
        {QStringLiteral("vote_total"), QStringLiteral("0")},
        {QStringLiteral("accept_state"), row.value(QStringLiteral("accept_state")).toString()},
        {QStringLiteral("referer"), row.value(QStringLiteral("referer")).toString()},
        {QStringLiteral("isedit"), row.value(QStringLiteral("isedit")).toString()},
    };
}

// Ties in answered_at, such as two replies in the same second, are broken by descending id, so the
// newer row comes first and pages do not swap rows between requests.
QJsonArray answerPage(DemoContext &context, qint64 questionId, int count, qint64 offset)
{
    QJsonArray list;
    const QList<QVariantMap> rows = context.store().rows(
        QStringLiteral("SELECT id, answer, nick, referer, isedit, accept_state, answered_at FROM ask_answers"
                       " WHERE question_id = ? AND hidden = 0 ORDER BY answered_at DESC, id DESC LIMIT ? OFFSET ?"),
        {questionId, count, offset});
    for (const QVariantMap &row : rows)
        list.append(answerEntry(row));
    return list;
}

// The question with its answer counts, or nothing.
std::optional<QVariantMap> findQuestion(DemoContext &context, const QString &idText)
{
    // Text that is not a whole number gives std::nullopt without a query, and callers report it as
    // an unknown question.
    bool ok = false;
    const qint64 id = idText.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The WHERE excludes hidden questions, and both counts exclude hidden answers; accept_total
    // counts only rows whose accept_state is 1.
    return context.store().row(
        QStringLiteral(
            "SELECT q.id, q.question, q.usernick, q.tags, q.referer, q.isedit, q.asked_at,"
            " (SELECT COUNT(*) FROM ask_answers a WHERE a.question_id = q.id AND a.hidden = 0) AS reply_total,"
            " (SELECT COUNT(*) FROM ask_answers a WHERE a.question_id = q.id AND a.accept_state = 1 AND a.hidden = 0)"
            " AS accept_total"
            " FROM ask_questions q WHERE q.id = ? AND q.hidden = 0"),
        {id});
}

DemoReply questionList(const DemoRequest &request, DemoContext &context)
{
    // Refuses any request whose enterprise identifier isContext.isEnterprise rejects, before
    // paging is parsed.
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    // A bad page or count is refused with PageQuery's own message rather than clamped here.
    const PageQuery slice = PageQuery::byPage(request, kDefaultCount, kMaxCount);
    if (!slice.isValid())
        return DemoReply::failure(slice.problem());
    const QList<QVariantMap> rows = context.store().rows(
        QStringLiteral(
            "SELECT q.id, q.question, q.usernick, q.tags, q.referer, q.isedit, q.asked_at,"
            " (SELECT COUNT(*) FROM ask_answers a WHERE a.question_id = q.id AND a.hidden = 0) AS reply_total,"
            " (SELECT COUNT(*) FROM ask_answers a WHERE a.question_id = q.id AND a.accept_state = 1 AND a.hidden = 0)"
            " AS accept_total"
            " FROM ask_questions q WHERE q.hidden = 0 ORDER BY q.asked_at DESC, q.id DESC LIMIT ? OFFSET ?"),
        {slice.count(), slice.offset()});
    QJsonArray list;
    for (const QVariantMap &row : rows) {
        list.append(QJsonObject{
            {QStringLiteral("id"), row.value(QStringLiteral("id")).toString()},
            {QStringLiteral("question"), row.value(QStringLiteral("question")).toString()},
            {QStringLiteral("usernick"), row.value(QStringLiteral("usernick")).toString()},
            {QStringLiteral("question_time"), timeText(row.value(QStringLiteral("asked_at")).toLongLong())},
            {QStringLiteral("reply_total"), row.value(QStringLiteral("reply_total")).toString()},
            {QStringLiteral("accept_total"), row.value(QStringLiteral("accept_total")).toString()},
            {QStringLiteral("tags"), row.value(QStringLiteral("tags")).toString()},
            {QStringLiteral("isedit"), row.value(QStringLiteral("isedit")).toString()},
            {QStringLiteral("referer"), row.value(QStringLiteral("referer")).toString()},
        });
    }
    // The total comes from the single ask_totals row with id 1, not from counting the rows of this
    // query.
    const int total = context.store().scalar(QStringLiteral("SELECT questions FROM ask_totals WHERE id = 1")).toInt();
    return DemoReply::success(QJsonObject{{QStringLiteral("list"), list},
                                          {QStringLiteral("total"), QString::number(total)},
                                          {QStringLiteral("page"), QString::number(slice.page())}});
}

DemoReply questionInfo(const DemoRequest &request, DemoContext &context)
{
    // Unknown, hidden or non-numeric ids all give the same refusal.
    const auto question = findQuestion(context, request.param(QStringLiteral("questionid")));
    if (!question)
        return DemoReply::failure(QStringLiteral("该问题不存在"));
    // The id is taken from the stored row rather than the raw parameter, so the answers are
    // fetched with the parsed number.
    const qint64 id = question->value(QStringLiteral("id")).toLongLong();
    return DemoReply::success(QJsonObject{
        {QStringLiteral("question_id"), QString::number(id)},
        {QStringLiteral("referer"), question->value(QStringLiteral("referer")).toString()},
        {QStringLiteral("question"), question->value(QStringLiteral("question")).toString()},
        {QStringLiteral("question_usernick"), question->value(QStringLiteral("usernick")).toString()},
        {QStringLiteral("reply_total"), question->value(QStringLiteral("reply_total")).toString()},
        {QStringLiteral("tags"), question->value(QStringLiteral("tags")).toString()},
        {QStringLiteral("accept_total"), question->value(QStringLiteral("accept_total")).toString()},
        {QStringLiteral("question_time"), timeText(question->value(QStringLiteral("asked_at")).toLongLong())},
        {QStringLiteral("isedit"), question->value(QStringLiteral("isedit")).toString()},
        {QStringLiteral("answerlist"), answerPage(context, id, kDefaultCount, 0)},
    });
}

DemoReply answeredList(const DemoRequest &request, DemoContext &context)
{
    const auto question = findQuestion(context, request.param(QStringLiteral("questionid")));
    if (!question)
        return DemoReply::failure(QStringLiteral("该问题不存在"));
    const PageQuery slice = PageQuery::byPage(request, kDefaultCount, kMaxCount);
    if (!slice.isValid())
        return DemoReply::failure(slice.problem());
    // The reply's payload is the bare answer array, not an object holding a list.
    return DemoReply::success(
        answerPage(context, question->value(QStringLiteral("id")).toLongLong(), slice.count(), slice.offset()));
}

// The asker's or author's name: the account's nickname, or a guest name made
// from the end of the device identifier.
QString authorNick(DemoContext &context, const DemoRequest &request)
{
    // A userid that names no account, or an account with an empty nick, falls through to the guest
    // name; a non-numeric userid binds as 0.
    const QString userId = field(request, "userid");
    if (!userId.isEmpty()) {
        const QVariant nick =
            context.store().scalar(QStringLiteral("SELECT nick FROM users WHERE id = ?"), {userId.toLongLong()});
        if (!nick.toString().isEmpty())
            return nick.toString();
    }
    const QString sid = field(request, "sid");
    // right(4) returns the whole string when it is shorter, so sid "ab12cd" gives the prefix plus
    // "12CD", and an empty sid gives the bare prefix.
    return QString::fromUtf8(kGuestNick) + sid.right(4).toUpper();
}

DemoReply questionAdd(const DemoRequest &request, DemoContext &context)
{
    if (!context.isEnterprise(context.vantaIdOf(request)))
        return DemoReply::failure(QStringLiteral("该企业不存在"));
    // The text is trimmed before both checks, so surrounding whitespace neither satisfies the
    // empty check nor counts toward the length.
    const QString question = request.trimmed(QStringLiteral("question"));
    if (question.isEmpty())
        return DemoReply::failure(QStringLiteral("提问内容不能为空"));
    if (question.size() > kMaxTextLength)
        return DemoReply::failure(QStringLiteral("提问内容不能超过%1字").arg(kMaxTextLength));
    // Unlike seeded questions, tags come from the request, isedit is fixed at 0, and the raw
    // userid and sid are stored as text beside the nick.
    const std::optional<qint64> id = context.store().insert(
        QStringLiteral("INSERT INTO ask_questions (question, usernick, user_id, sid, tags, referer, isedit, asked_at)"
                       " VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
        {question, authorNick(context, request), field(request, "userid"), field(request, "sid"),
         field(request, "tags"), QString::fromUtf8(kClientReferer), now()});
    // A failed insert gives a generic server error and no question id.
    if (!id)
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    return DemoReply::success(QJsonObject{{QStringLiteral("question_id"), QString::number(*id)}},
                              QStringLiteral("提问成功，请耐心等待回复"));
}

DemoReply answering(const DemoRequest &request, DemoContext &context)
{
    // Answers can only be added to questions that findQuestion returns, so hidden or unknown
    // questions cannot gain replies.
    const auto question = findQuestion(context, request.param(QStringLiteral("questionid")));
    if (!question)
        return DemoReply::failure(QStringLiteral("该问题不存在"));
    const QString content = request.trimmed(QStringLiteral("content"));
    if (content.isEmpty())
        return DemoReply::failure(QStringLiteral("回复内容不能为空"));
    if (content.size() > kMaxTextLength)
        return DemoReply::failure(QStringLiteral("回复内容不能超过%1字").arg(kMaxTextLength));
    // accept_state, isedit and hidden are not bound here, so new answers take whatever defaults
    // the ask_answers table declares.
    const std::optional<qint64> id = context.store().insert(
        QStringLiteral("INSERT INTO ask_answers (question_id, answer, nick, user_id, sid, referer, answered_at)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {question->value(QStringLiteral("id")).toLongLong(), content, authorNick(context, request),
         field(request, "userid"), field(request, "sid"), QString::fromUtf8(kClientReferer), now()});
    if (!id)
        return DemoReply::failure(QStringLiteral("服务器内部错误"));
    return DemoReply::success(QJsonObject{{QStringLiteral("answer_id"), QString::number(*id)}},
                              QStringLiteral("回复成功"));
}

} // namespace

DEMO_ROUTES(AskRoutes)
{
    // Registers setupTables, so the seeding happens through the router's setup step rather than on
    // a request.
    router.setup(&setupTables);
    // Lists change with every question and answer: never reused from a cache.
    router.api(QStringLiteral("ask"), QStringLiteral("question_list"), &questionList).maxAge(0);
    // Embeds the first answer page, so it also must not be cached after a reply.
    router.api(QStringLiteral("ask"), QStringLiteral("qa_info"), &questionInfo).maxAge(0);
    router.api(QStringLiteral("ask"), QStringLiteral("answered_list"), &answeredList).maxAge(0);
    // Asking or answering as a user takes that user's session token; a guest
    // (no "userid") asks and answers as before.
    router.api(QStringLiteral("ask"), QStringLiteral("question_add"), &questionAdd)
        .mutating()
        .signedWith(SignatureCheck::Scheme::WholeUrl)
        .signatureRequired()
        .forUser(UserAuthority::Scope::WhenNamed);
    // Registered exactly like question_add: signed over the whole URL, signature required, and a
    // user's token is checked only when a userid is named.
    router.api(QStringLiteral("ask"), QStringLiteral("answering"), &answering)
        .mutating()
        .signedWith(SignatureCheck::Scheme::WholeUrl)
        .signatureRequired()
        .forUser(UserAuthority::Scope::WhenNamed);
}
