// How amounts are rounded for display: C's "%.0f" and "%.2f" round the exact
// binary value with ties to even (QString::asprintf would round ties away
// from zero). The expected texts are written out by hand or worked out by
// the fixture's own exact arithmetic, never by the client's formatter: first
// the formatter on its own, then ties on the calculator and both breakdowns.
#include "CalcFixture.h"
#include "support/TestRegistry.h"

#include "calculator/CarCostCalculation.h"

#include <QTest>

using namespace calc_test;

namespace {

// Factors whose figures land on exact ties: no purchase tax and no rate, so
// the taxes are 500 + 360 + 950.5 = 1810.5 and the insurance with the start
// choices is 1026.5 + 50 + 570 = 1646.5 at any price.
QByteArray tieFactors()
{
    return QByteArrayLiteral(R"({
      "compulsory": "950.5", "license": 500, "vehicle": 360, "purchase_rate": 0, "vat_rate": 0.17,
      "person": 50, "loss": "0", "pilfer": "0", "nature": "0", "non_deductible": "0", "iability": "0",
      "glass_breakage": [{"type": 1, "rate": "0"}, {"type": 2, "rate": "0"}],
      "third": [{"price": "710", "base": "5万"}, {"price": "1026.5", "base": "10万"}, {"price": "1270", "base": "20万"},
                {"price": "1721", "base": "50万"}, {"price": "2242", "base": "100万"}],
      "scratches": [
        {"payout_amount": "2000", "interval": [{"price": "400"}, {"price": "850"}, {"price": "585"}]},
        {"payout_amount": "5000", "interval": [{"price": "570"}, {"price": "1100"}, {"price": "570"}]},
        {"payout_amount": "10000", "interval": [{"price": "760"}, {"price": "1500"}, {"price": "1170"}]},
        {"payout_amount": "20000", "interval": [{"price": "1140"}, {"price": "2250"}, {"price": "1780"}]}
      ],
      "loan": [{"year": "1年", "month_rate": "0.00485"}, {"year": "2年", "month_rate": "0.00512"},
               {"year": "3年", "month_rate": "0.00512"}, {"year": "4年", "month_rate": "0.0054"},
               {"year": "5年", "month_rate": "0.0054"}]
    })");
}

} // namespace

class CalcRoundingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;

    Fixture &open(const QByteArray &factors)
    {
        m_fixture = std::make_unique<Fixture>(Fixture::reply(envelope(factors)));
        m_fixture->open();
        return *m_fixture;
    }

private slots:
    void cleanup() { m_fixture.reset(); }

    // Each tie is exact in single precision (a float holds 187022.5, 950.5,
    // 17.125 and 0.125 exactly), so the rounding rule alone decides it.
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("down payment tie") << "首付:%0.f元" << 187022.5f << "首付:187022元";
        QTest::newRow("factor tie") << "%.0f元" << 950.5f << "950元";
        QTest::newRow("0.5") << "%.0f" << 0.5f << "0";
        QTest::newRow("1.5") << "%.0f" << 1.5f << "2";
        QTest::newRow("2.5") << "%.0f" << 2.5f << "2";
        QTest::newRow("3.5") << "%0.f元" << 3.5f << "4元";
        QTest::newRow("1646.5") << "%.0f" << 1646.5f << "1646";
        QTest::newRow("-2.5") << "%.0f元" << -2.5f << "-2元";
        QTest::newRow("-0.5 prints no minus") << "%.0f元" << -0.5f << "0元";
        QTest::newRow("-0.4 prints no minus") << "%.0f元" << -0.4f << "0元";
        QTest::newRow("just above a tie") << "%.0f" << 2.5000002f << "3";
        QTest::newRow("wan tie 0.125") << "最终总价:%.2f万" << 0.125f << "最终总价:0.12万";
        QTest::newRow("wan tie 0.375") << "最终总价:%.2f万" << 0.375f << "最终总价:0.38万";
        QTest::newRow("wan tie 17.125") << "最终总价:%.2f万元" << 17.125f << "最终总价:17.12万元";
        // 1.005 and 0.135 are no ties in binary: 1.00499999... and 0.13500000536...
        QTest::newRow("1.005 below the tie") << "%.2f" << 1.005f << "1.00";
        QTest::newRow("0.135 above the tie") << "%.2f" << 0.135f << "0.14";
        QTest::newRow("no precision") << "%f" << 0.25f << "0.250000";
        QTest::newRow("large") << "%.0f元" << 123456792.0f << "123456792元";
    }

    void formats()
    {
        QFETCH(QString, format);
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(CarCostCalculation::amountText(format.toUtf8().constData(), value), text);
    }

    // The same digits whatever the locale: C's point, no grouping.
    void localeIndependent()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = CarCostCalculation::amountText("%.2f万", 1234.5f);
        QLocale::setDefault(saved);
        QCOMPARE(text, QStringLiteral("1234.50万"));
    }

    // Full payment: taxes 1810.5 and insurance 1646.5 show 1810 and 1646;
    // 167794 + 1810 + 1646 = 171250, i.e. 17.125万, shows 17.12.
    void tiesInFullPayment()
    {
        Fixture &fx = open(tieFactors());
        fx.typePrice(QStringLiteral("167794"));
        QCOMPARE(fx.taxLabel()->text(), QStringLiteral("1810元"));
        QCOMPARE(fx.insuranceLabel()->text(), QStringLiteral("1646元"));
        QCOMPARE(fx.calc->resultTexts(), QStringList{"最终总价:17.12万元"});
    }

    // A loan of 300001 with 50 % down: 150000.5 + 1810 + 1646 = 153456.5.
    void tiesInLoan()
    {
        Fixture &fx = open(tieFactors());
        fx.choices()->setTypeTfirstPeyFor(2);
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        fx.typePrice(QStringLiteral("300001"));
        const QStringList results = fx.calc->resultTexts();
        QCOMPARE(results.at(1), QStringLiteral("首付:153456元"));
        const LoanFigures loan(Factors::from(tieFactors()), Choices{2, 1, 2, 0, 50, 2, 0}, 300001.0f, 1810.0f, 1646.0f);
        QCOMPARE(loan.down, 153456.5f);
        QCOMPARE(
            results,
            (QStringList{cText("最终总价:", loan.wan, 2, "万"), "首付:153456元", cText("总共:", loan.total, 0, "元"),
                         cText("月供:", loan.monthly, 0, "元"), cText("多付:", loan.extra, 0, "元")}));
    }

    // The shipped factors with the start choices: the taxes and insurance
    // of 300001 add up to 37022, so 50 % down is exactly 187022.5.
    void shippedFactorsDownPaymentTie()
    {
        Fixture &fx = open(shippedFactors());
        fx.choices()->setTypeTfirstPeyFor(2);
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        fx.typePrice(QStringLiteral("300001"));
        QCOMPARE(CarCostCalculation::numberOf(fx.taxLabel()->text()) +
                     CarCostCalculation::numberOf(fx.insuranceLabel()->text()),
                 37022.0f);
        QCOMPARE(fx.calc->resultTexts().at(1), QStringLiteral("首付:187022元"));
    }

    // The breakdowns: the "950.5" factor, the 1810.5 total of the taxes,
    // the 1026.5 third-party premium and the 1646.5 insurance total.
    void tiesInBreakdowns()
    {
        Fixture &fx = open(tieFactors());
        fx.typePrice(QStringLiteral("120000"));
        fx.endEditingByBackground();
        Fixture::tapRow(fx.calc->inputRows().at(2));
        auto *tax = fx.waitTop<TaxPriceViewController>();
        QVERIFY(tax);
        const QStringList taxes{"1810元", "0元", "500元", "360元", "950元"};
        for (int i = 0; i < taxes.size(); ++i)
            QCOMPARE(tax->amountLabelAt(i)->text(), taxes.at(i));
        QTest::mouseClick(tax->backBtn(), Qt::LeftButton);
        QVERIFY(fx.waitBackAtCalculator());

        auto *insurance = fx.openInsurance();
        QVERIFY(insurance);
        QCOMPARE(insurance->amountLabelAt(0)->text(), QStringLiteral("1646"));
        QCOMPARE(insurance->amountLabelAt(1)->text(), QStringLiteral("1026元"));
        QCOMPARE(insurance->amountLabelAt(9)->text(), QStringLiteral("570元"));
        QTest::mouseClick(insurance->backBtn(), Qt::LeftButton);
        QVERIFY(fx.waitBackAtCalculator());
        QCOMPARE(fx.insuranceLabel()->text(), QStringLiteral("1646元"));
    }
};

LUMENAR_TEST(CalcRoundingTest)

#include "tst_calcrounding.moc"
