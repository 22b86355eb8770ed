// Every document of the public JSON corpus, as the whole factor answer and as
// its "value", reaches the calculator: nothing crashes or hangs, the figures
// stay readable, both breakdowns build from whatever record resulted, and a
// good answer afterwards brings the usual figures back.
#include "CalcFixture.h"
#include "support/JsonCorpus.h"
#include "support/RequestWait.h"
#include "support/TestRegistry.h"

#include "calculator/InsurancePriceViewController.h"
#include "calculator/TaxPriceViewController.h"

#include <QTest>

using namespace calc_test;

class CalcBadInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpusReachesCalculatorAndBreakdowns()
    {
        // The baseline uses the shipped factors wrapped in the envelope, with the price 150000.
        Fixture fx(Fixture::reply(envelope(shippedFactors())));
        fx.open();
        fx.typePrice(QStringLiteral("150000"));
        const QStringList good = fx.calc->resultTexts();
        QVERIFY(!good.isEmpty());

        const QList<JsonCorpus::Document> corpus = JsonCorpus::documents();
        // A corpus of more than 100 documents is required, so that an empty or truncated corpus
        // cannot pass without testing anything.
        QVERIFY(corpus.size() > 100);
        for (const auto &[name, raw] : corpus) {
            // Each document is tried twice: as the whole answer and as the envelope's value.
            for (const QByteArray &body : {raw, envelope(raw)}) {
                fx.server.route(QStringLiteral("/api.php"), QStringLiteral("a=get_car_factor"), Fixture::reply(body));
                fx.calc->sendFactorRequest();
                // The document's name labels a failure if a request never ends.
                QVERIFY2(waitForRequestSlot([&] { return fx.calc->request(); }, kWaitMs), qPrintable(name));
                // A factor record built from garbage must still never print "nan" or "inf".
                for (const QString &text : fx.calc->resultTexts())
                    QVERIFY2(!text.contains(QStringLiteral("nan")) && !text.contains(QStringLiteral("inf")),
                             qPrintable(name + QStringLiteral(": ") + text));

                // Both breakdowns are built from whatever record the bad answer left and are
                // destroyed at the end of each iteration; each must still have its first amount
                // label.
                TaxPriceViewController tax;
                tax.setPriceStr(QStringLiteral("150000"));
                tax.setCalculatorModel(fx.calc->calculatorModel());
                tax.resize(320, 460);
                tax.loadViewIfNeeded();
                QVERIFY(tax.amountLabelAt(0));
                InsurancePriceViewController insurance;
                insurance.setCarPrice(QStringLiteral("150000"));
                insurance.setCalculatorModel(fx.calc->calculatorModel());
                insurance.resize(320, 460);
                insurance.loadViewIfNeeded();
                QVERIFY(insurance.amountLabelAt(0));
            }
        }

        // Every answer was really asked for.
        QVERIFY(fx.server.countFor(QStringLiteral("/api.php")) > 2 * corpus.size());
        // The good answer is restored, and the figures must match the baseline exactly, so no bad
        // record stays behind.
        fx.server.route(QStringLiteral("/api.php"), QStringLiteral("a=get_car_factor"),
                        Fixture::reply(envelope(shippedFactors())));
        fx.calc->sendFactorRequest();
        QVERIFY(waitForRequestSlot([&] { return fx.calc->request(); }, kWaitMs));
        QCOMPARE(fx.calc->resultTexts(), good);
    }
};

LUMENAR_TEST(CalcBadInputTest)

#include "tst_calcbadinput.moc"
