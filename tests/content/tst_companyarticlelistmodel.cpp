// The article list model on canned answers (tests/data/content): how pages
// are read and merged, and what the paging does with each, without a server.
#include "support/PageIds.h"
#include "support/TestHome.h"
#include "support/TestRegistry.h"

#include "content/CompanyArticleListModel.h"
#include "service/JsonValues.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Reads a canned answer from the test data under the source tree. A missing file stops the whole
// run with qFatal, because every row depends on its files. The bytes go through
// JsonValues::parseJson, so not_json.txt still reaches the model as a value it must cope with.
QJsonValue canned(const QString &name)
{
    QFile file(QStringLiteral(LUMENAR_SOURCE_DIR "/tests/data/content/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing canned answer %s", qPrintable(name));
    return JsonValues::parseJson(file.readAll());
}

QStringList ids(const CompanyArticleListModel &model)
{
    // Collects the Id of each row in row order, so each test row compares the whole merged list,
    // order included.
    QStringList out;
    for (int row = 0; row < model.count(); ++row)
        out << model.entryAt(row)->Id();
    return out;
}

// "refresh:file" or "more:file", one answer after the other.
void play(CompanyArticleListModel &model, const QStringList &steps)
{
    for (const QString &step : steps) {
        // section(':', 0, 0) is the text before the first colon. section(':', 1) is everything
        // after it. Any kind other than "refresh" is played as Load::More.
        const QString kind = step.section(QLatin1Char(':'), 0, 0);
        const QString file = step.section(QLatin1Char(':'), 1);
        // Each answer is handed straight to receive(), so no request or network is involved and
        // the steps apply strictly in order.
        model.receive(kind == QLatin1String("refresh") ? PagedListModel::Load::Refresh : PagedListModel::Load::More,
                      canned(file));
    }
}

} // namespace

class TestArticleListModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<TestHome>(); }
    void cleanup() { m_home.reset(); }

    void merging_data()
    {
        // Per row: the steps to play, the ids expected afterwards, the value both currentPage()
        // and requestedPage() must equal, and hasMore().
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("hasMore");

        const QString first = QStringLiteral("refresh:articles_1_10.json");
        const QString second = QStringLiteral("more:articles_11_20.json");
        // PageIds::range(start, count) gives consecutive ids, so range(1, 10) is "1".."10" and
        // range(11, 10) is "11".."20". The page value moves by one page size per accepted More
        // answer: 0 after the refresh, 10 after articles_11_20, and 20 after the empty page that
        // follows.
        QTest::newRow("first page") << QStringList{first} << PageIds::range(1, 10) << 0 << true;
        QTest::newRow("a later page is appended") << QStringList{first, second} << PageIds::range(1, 20) << 10 << true;
        // Only three ids, 21 to 23, survive from the short page. The page still moves to 10, and
        // more is still offered.
        QTest::newRow("a short page skips the empty string and the null")
            << QStringList{first, QStringLiteral("more:articles_short_with_holes.json")}
            << PageIds::range(1, 10) + QStringList{QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23")}
            << 10 << true;
        QTest::newRow("an empty later page ends the paging")
            << QStringList{first, second, QStringLiteral("more:articles_empty.json")} << PageIds::range(1, 20) << 20
            << false;
        QTest::newRow("a refresh replaces and offers more again")
            << QStringList{first, second, QStringLiteral("more:articles_empty.json"),
                           QStringLiteral("refresh:articles_11_20.json")}
            << PageIds::range(11, 10) << 0 << true;
        // An empty refresh clears the entries and resets the page to 0, yet hasMore stays true,
        // unlike the empty More answer above.
        QTest::newRow("an empty refresh empties the list")
            << QStringList{first, second, QStringLiteral("refresh:articles_empty.json")} << QStringList() << 0 << true;
        QTest::newRow("a value sent as the empty string empties it too")
            << QStringList{first, QStringLiteral("refresh:articles_value_empty_string.json")} << QStringList() << 0
            << true;
        // A More answer that does not parse leaves the entries and does not move the page, which
        // stays 0. An empty page, by contrast, moves it.
        QTest::newRow("a later page that does not parse changes nothing")
            << QStringList{first, QStringLiteral("more:not_json.txt")} << PageIds::range(1, 10) << 0 << true;
        // The empty object is not taken as a page, so both the twenty entries and page 10 remain.
        QTest::newRow("a refresh that is an empty object changes nothing")
            << QStringList{first, second, QStringLiteral("refresh:empty_object.json")} << PageIds::range(1, 20) << 10
            << true;
        // A refresh that does not parse on an empty model leaves hasMore false, whereas an empty
        // refresh after content leaves it true.
        QTest::newRow("nothing before a first page")
            << QStringList{QStringLiteral("refresh:not_json.txt")} << QStringList() << 0 << false;
    }

    void merging()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(int, page);
        QFETCH(bool, hasMore);
        // A new model for each row, so no earlier row's state carries over.
        CompanyArticleListModel model;
        play(model, steps);
        QCOMPARE(ids(model), expected);
        QCOMPARE(model.currentPage(), page);
        QCOMPARE(model.requestedPage(), page);
        QCOMPARE(model.hasMore(), hasMore);
        // Every row ends with no load pending, whatever the answers were.
        QVERIFY(!model.isLoading());
    }

    // Only answers that are pages change the entries; every answer ends the load.
    void signalsOfAnAnswer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("changes");
        QTest::newRow("page") << QStringLiteral("articles_11_20.json") << 1;
        QTest::newRow("empty page") << QStringLiteral("articles_empty.json") << 1;
        QTest::newRow("not JSON") << QStringLiteral("not_json.txt") << 0;
        QTest::newRow("empty object") << QStringLiteral("empty_object.json") << 0;
    }

    void signalsOfAnAnswer()
    {
        QFETCH(QString, file);
        QFETCH(int, changes);
        CompanyArticleListModel model;
        // The first page is played before the spies exist, so only the signals of the answer under
        // test are counted.
        play(model, {QStringLiteral("refresh:articles_1_10.json")});
        QSignalSpy changed(&model, &PagedListModel::entriesChanged);
        QSignalSpy ended(&model, &PagedListModel::loadEnded);
        model.receive(PagedListModel::Load::More, canned(file));
        QCOMPARE(changed.count(), changes);
        QCOMPARE(ended.count(), 1);
        // loadEnded carries the Load kind as its first argument, which must be the More passed to
        // receive().
        QCOMPARE(ended.first().first().value<PagedListModel::Load>(), PagedListModel::Load::More);
    }

    // A thumbnail changes the row its entry is in now, whatever merged before it.
    void thumbnailChangesItsRow()
    {
        CompanyArticleListModel model;
        // After both pages the model has twenty rows, and row 13 holds id "14".
        play(model, {QStringLiteral("refresh:articles_1_10.json"), QStringLiteral("more:articles_11_20.json")});
        QSignalSpy rows(&model, &PagedListModel::rowChanged);
        QImage picture(200, 200, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Giving the entry a 200x200 image makes the model emit rowChanged once, with the entry's
        // current row index as its first argument.
        model.entryAt(13)->compareSizeWithImage(picture);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().first().toInt(), 13);

        // After a refresh the old entries are gone; the new row 0 is the one redrawn.
        play(model, {QStringLiteral("refresh:articles_11_20.json")});
        // Discards anything recorded before, including signals raised during the refresh, so only
        // the new entry's signal is counted.
        rows.clear();
        model.entryAt(0)->compareSizeWithImage(picture);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().first().toInt(), 0);
        QCOMPARE(model.entryAt(0)->Id(), QStringLiteral("11"));
    }
};

LUMENAR_TEST(TestArticleListModel)
#include "tst_companyarticlelistmodel.moc"
