// The calculator against the demo platform binary: its factor refresh with
// each answer the platform's data can be switched to.
#include "CalcFixture.h"
#include "support/DemoProcess.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

using namespace calc_test;

namespace {

// Copies every regular file under from into to, keeping each file's path relative to from and
// creating the target folder first. It returns false at the first file that cannot be copied, for
// example because the target already exists, since QFile::copy does not overwrite. An empty source
// tree returns true.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

class CalcDemoTest : public QObject
{
    Q_OBJECT

private:
    // Holds the copied demo data and the platform's database. It lives for the whole test case, so
    // the platform process can keep reading it between rows.
    QTemporaryDir m_dir;
    DemoProcess m_platform;
    QJsonObject m_data;

    QString factorFile() const { return m_dir.filePath(QStringLiteral("data/car_factor.json")); }

    // Overwrites the factor file with the given document. Each refresh row calls it before the
    // fixture opens, so the platform serves that row's answer. A failed QVERIFY here returns only
    // from this helper.
    void writeData(const QJsonObject &data)
    {
        QFile f(factorFile());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(data).toJson());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The demo data is copied rather than used in place because refresh rewrites
        // car_factor.json for every row.
        QVERIFY(copyTree(QStringLiteral(LUMENAR_SOURCE_DIR "/demo/data"), m_dir.filePath(QStringLiteral("data"))));
        QFile f(factorFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_data = QJsonDocument::fromJson(f.readAll()).object();
        // refresh edits a member of "factors", so the shipped file must carry it as an object.
        QVERIFY(m_data.value(QStringLiteral("factors")).isObject());

        // The data folder and the database path both point into m_dir, so the platform reads the
        // rewritten factor file. refresh later reaches the platform through m_platform.origin().
        QVERIFY(m_platform.start({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                  m_dir.filePath(QStringLiteral("data")), QStringLiteral("--db"),
                                  m_dir.filePath(QStringLiteral("demo.sqlite"))}));
    }

    void cleanupTestCase() { m_platform.stop(); }

    void refresh_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("vantaId");
        QTest::addColumn<int>("record"); // 0 none, 1 the shipped one, 2 the platform's
        // Only the "factors" answer for enterprise 1024 should give the platform's own figures.
        // The same answer for 77, and a refused answer, keep the shipped ones. A missing or empty
        // value leaves no model at all.
        QTest::newRow("factors") << "factors"
                                 << "1024" << 2;
        QTest::newRow("refused (status 0)") << "refused"
                                            << "1024" << 1;
        QTest::newRow("no value") << "no_value"
                                  << "1024" << 0;
        QTest::newRow("empty value") << "empty_value"
                                     << "1024" << 0;
        QTest::newRow("other enterprise") << "factors"
                                          << "77" << 1;
    }

    void refresh()
    {
        QFETCH(QString, answer);
        QFETCH(QString, vantaId);
        QFETCH(int, record);

        // The platform's own figures differ from the shipped ones.
        QJsonObject data = m_data;
        // data is a copy, so m_data stays the unchanged shipped document for the later rows.
        QJsonObject factors = data.value(QStringLiteral("factors")).toObject();
        // Raising the compulsory fee makes the platform's total differ from the shipped total, so
        // the two records can be told apart.
        factors.insert(QStringLiteral("compulsory"), QStringLiteral("1100"));
        data.insert(QStringLiteral("factors"), factors);
        data.insert(QStringLiteral("answer"), answer);
        writeData(data);

        Fixture fx;
        // Both defaults are set before fx.open(), so the request it makes goes to this platform
        // with this row's enterprise id.
        Defaults::setValue(QStringLiteral("CONTENT_ORIGIN"), m_platform.origin());
        Defaults::registerDefaults({{QStringLiteral("VANTA_ID"), vantaId}});
        fx.open();
        // Every row gets a finished request with status 200. Only record, not the status, decides
        // whether a calculator model exists.
        QVERIFY(fx.calc->request()->isFinished());
        QCOMPARE(fx.calc->request()->responseStatusCode(), 200);
        QCOMPARE(fx.calc->calculatorModel().has_value(), record != 0);

        fx.typePrice(QStringLiteral("150000"));
        const Choices start;
        const Factors shipped = Factors::from(shippedFactors());
        const Factors platform = Factors::from(QJsonDocument(factors).toJson());
        // record 0 expects "0元". Record 1 expects the tax from the shipped factors. Record 2
        // expects the tax from the edited platform factors, all at 150000 with the start choices.
        const QString expected = record == 0 ? QStringLiteral("0元")
            : record == 1                    ? yuan(Expected(shipped, start, 150000.0f, 0).T)
                                             : yuan(Expected(platform, start, 150000.0f, 0).T);
        QCOMPARE(fx.taxLabel()->text(), expected);
        // This pins the platform case to a fixed figure, so the test also fails if Expected and
        // the calculator drift in the same way.
        if (record == 2)
            QCOMPARE(expected, QStringLiteral("15294元"));
    }
};

LUMENAR_TEST(CalcDemoTest)

#include "tst_calcdemo.moc"
