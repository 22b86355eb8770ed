// The figures of the purchase calculator and its two breakdowns, as shown on
// screen, against the formulas written out here in single precision: taxes,
// each insurance row and the total, the loan rows, the scratch price
// brackets, and the calculator's values after returning from a breakdown.
#include "CalcFixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace calc_test;

// Lets Choices be a QTest data column and be read with QFETCH in figures.
Q_DECLARE_METATYPE(calc_test::Choices)

class CalcFiguresTest : public QObject
{
    Q_OBJECT

private:
    // One fixture per test function. cleanup resets it, so each test opens a new calculator.
    std::unique_ptr<Fixture> m_fixture;
    // The factors the fixture is expected to use, set by open. Every expected figure below is
    // derived from it.
    Factors m_factors;

    // With shippedOnly false, the reply carries testFactors in an envelope, and m_factors is built
    // from the same document. With true, the reply is a 500 "gone" and m_factors is
    // shippedFactors, because a failed refresh keeps the shipped factors.
    Fixture &open(const Choices &choices, bool shippedOnly = false)
    {
        const QByteArray document = shippedOnly ? shippedFactors() : testFactors();
        m_factors = Factors::from(document);
        // A refresh that fails keeps the shipped factors.
        m_fixture = std::make_unique<Fixture>(shippedOnly ? Fixture::reply("gone", 500)
                                                          : Fixture::reply(envelope(testFactors())));
        // The choices are applied before open(), so the calculator starts from them rather than
        // from the store's start values.
        choices.apply(m_fixture->choices());
        m_fixture->open();
        return *m_fixture;
    }

    static QString thirdTitle(const Factors &f, const Choices &c)
    {
        // Third choice 0 gives the title "0". Otherwise the title is the document's label at third
        // - 1; for example, third 4 gives thirdLabel[3]. QList::value gives an empty string past
        // the end.
        return c.third == 0 ? QStringLiteral("0") : f.thirdLabel.value(c.third - 1);
    }

    // Checks every amount row of the breakdown against Expected for the same choices and bracket.
    // A list that is set to nothing (third, glass, scratch) shows " 0" with a leading space. An
    // excluded toggle shows "0元". Row 0, the total, has no 元 suffix. Index 8 is not an amount
    // label; it is checked through the passenger field.
    void checkInsuranceRows(InsurancePriceViewController *screen, const Choices &c, float L, int bracket)
    {
        const Factors &f = m_factors;
        const Expected e(f, c, L, bracket);
        const QString none = QStringLiteral(" 0");
        const QString excluded = QStringLiteral("0元");
        QCOMPARE(screen->amountLabelAt(0)->text(), cRound(e.S, 0));
        QCOMPARE(screen->amountLabelAt(1)->text(), c.third ? yuan(e.D) : none);
        QCOMPARE(screen->buttonWithTag(1001)->text(), thirdTitle(f, c));
        // The data rows use excluded 31 for "every toggle out". That matches the five toggle tags
        // compared at the end.
        QCOMPARE(screen->amountLabelAt(2)->text(), c.loss() ? yuan(f.loss * L) : excluded);
        QCOMPARE(screen->amountLabelAt(3)->text(), c.pilfer() ? yuan(f.pilfer * L) : excluded);
        QCOMPARE(screen->amountLabelAt(4)->text(), c.glass ? yuan(e.J * L) : none);
        const QStringList glassTitles{QStringLiteral("不选"), QStringLiteral("国产"), QStringLiteral("进口")};
        // glassTitles is indexed by c.glass, so glass must stay within 0..2.
        QCOMPARE(screen->buttonWithTag(1004)->text(), glassTitles.at(c.glass));
        QCOMPARE(screen->amountLabelAt(5)->text(), c.nature() ? yuan(f.nature * L) : excluded);
        QCOMPARE(screen->amountLabelAt(6)->text(),
                 c.nonDeductible() ? yuan((f.loss * L + e.D) * f.nonDeductible) : excluded);
        QCOMPARE(screen->amountLabelAt(7)->text(), c.liability() ? yuan(e.D * f.liability) : excluded);
        QCOMPARE(screen->personField()->text(), QString::number(c.person));
        QCOMPARE(screen->amountLabelAt(9)->text(), c.scratch ? yuan(e.Z) : none);
        // The scratch button shows the chosen payout rounded to whole units, taken from payout at
        // index scratch - 1.
        QCOMPARE(screen->buttonWithTag(1009)->text(),
                 c.scratch ? cRound(f.payout.value(c.scratch - 1), 0) : QStringLiteral("0"));
        // Each toggle button carries a "selected" property that must equal whether its cover is
        // included.
        const QList<std::pair<int, bool>> toggles{
            {1002, c.loss()}, {1003, c.pilfer()}, {1005, c.nature()}, {1006, c.nonDeductible()}, {1007, c.liability()}};
        for (const auto &[tag, included] : toggles)
            QCOMPARE(screen->buttonWithTag(tag)->property("selected").toBool(), included);
    }

private slots:
    void cleanup() { m_fixture.reset(); }

    // mode 0 means full payment. Mode 1 means loan, reached by clicking the credit button. bracket
    // is the scratch price bracket that Expected uses. The rows place prices just below and at
    // 300000, and at and just above 500000, to pin where the bracket changes.
    void figures_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("mode");
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<int>("bracket");

        // third, glass, scratch, excluded, person, ratio, years
        QTest::newRow("150000 full, start choices") << "150000" << 0 << Choices{2, 1, 2, 0, 50, 0, 0} << 0;
        QTest::newRow("299999 loan 40% 3 years, imported glass") << "299999" << 1 << Choices{3, 2, 1, 0, 50, 1, 2} << 0;
        QTest::newRow("300000 full, 50万 cover") << "300000" << 0 << Choices{4, 1, 3, 0, 50, 0, 0} << 2;
        QTest::newRow("500000 loan 50% 5 years, two covers out")
            << "500000" << 1 << Choices{5, 0, 4, 1 | 4, 80, 2, 4} << 2;
        QTest::newRow("500001 full, every toggle out") << "500001" << 0 << Choices{1, 2, 4, 31, 0, 0, 0} << 1;
        // ratio 3 and years 3 show as "60%" and "4年" by the mapping checked in figures.
        QTest::newRow("87654 loan 60% 4 years, nothing chosen") << "87654" << 1 << Choices{0, 0, 0, 31, 50, 3, 3} << 0;
        QTest::newRow("123456789 loan 30% 2 years") << "123456789" << 1 << Choices{2, 1, 2, 8, 120, 0, 1} << 1;
        QTest::newRow("leading zeros 0150000") << "0150000" << 0 << Choices{2, 1, 2, 0, 50, 0, 0} << 0;
    }

    void figures()
    {
        QFETCH(QString, price);
        QFETCH(int, mode);
        QFETCH(Choices, choices);
        QFETCH(int, bracket);

        Fixture &fx = open(choices);
        // Loan mode is entered through the credit button. Tag() then reports the mode, 0 or 1.
        if (mode == 1)
            QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        QCOMPARE(fx.calc->Tag(), mode);
        fx.typePrice(price);

        // Single precision like the formulas. For example, 123456789 becomes 123456792 as a float,
        // so the expected figures use that value too.
        const float L = float(price.toDouble());
        const Expected e(m_factors, choices, L, bracket);
        QCOMPARE(fx.taxLabel()->text(), yuan(e.T));
        QCOMPARE(fx.insuranceLabel()->text(), yuan(e.S));
        QCOMPARE(fx.calc->CarPrice(), price);

        // The results read the texts back: whole yuan.
        const float T = shown(e.T);
        const float I = shown(e.S);
        const QStringList results = fx.calc->resultTexts();
        if (mode == 0) {
            // Full payment gives one line in 万元 with two decimals. With the shipped factors,
            // (150000 + 15144 + 5126) / 10000 = 17.027 shows as 17.03.
            QCOMPARE(results, QStringList{cText("最终总价:", (L + T + I) / 10000.0f, 2, "万元")});
        } else {
            const LoanFigures loan(m_factors, choices, L, T, I);
            // Guards the data: each loan row must come to at least one 万.
            QVERIFY(loan.wan >= 1.0f);
            QCOMPARE(results,
                     (QStringList{cText("最终总价:", loan.wan, 2, "万"), cText("首付:", loan.down, 0, "元"),
                                  cText("总共:", loan.total, 0, "元"), cText("月供:", loan.monthly, 0, "元"),
                                  cText("多付:", loan.extra, 0, "元")}));
            // Ratio index 0..3 maps to 30%..60%. The years index plus one is the term, so years 4
            // shows "5年".
            QCOMPARE(fx.calc->ratioLabel()->text(), QStringList({"30%", "40%", "50%", "60%"}).at(choices.ratio));
            QCOMPARE(fx.calc->yearLabel()->text(), QString::number(choices.years + 1) + QStringLiteral("年"));
        }

        // The insurance breakdown, then back: the calculator shows its total.
        auto *insurance = fx.openInsurance();
        QVERIFY(insurance);
        QCOMPARE(insurance->titleText(), QStringLiteral("商业保险"));
        // The breakdown receives the typed price text unchanged, leading zeros included.
        QCOMPARE(insurance->carPrice(), price);
        checkInsuranceRows(insurance, choices, L, bracket);
        // Kept to compare after returning. The calculator's insurance label is this text with "元"
        // appended.
        const QString total = insurance->amountLabelAt(0)->text();
        QTest::mouseClick(insurance->backBtn(), Qt::LeftButton);
        QVERIFY(fx.waitBackAtCalculator());
        QCOMPARE(fx.insuranceLabel()->text(), total + QStringLiteral("元"));
        // The price field still holds the typed text after the round trip.
        QCOMPARE(fx.field()->text(), price);

        // The tax breakdown.
        const QList<QWidget *> rows = fx.calc->inputRows();
        // Counting from the end finds the tax row in both modes. shippedFactorsAt150000 reaches it
        // as row 2 in full mode, and tst_calclook reaches it as row 4 in loan mode.
        Fixture::tapRow(rows.at(rows.size() - 2));
        auto *tax = fx.waitTop<TaxPriceViewController>();
        QVERIFY(tax);
        QCOMPARE(tax->titleText(), QStringLiteral("基础税费"));
        QCOMPARE(tax->priceStr(), price);
        // Five rows: the total, the purchase tax, then the licence, vehicle and compulsory fees
        // taken straight from the factors.
        const QStringList amounts{yuan(e.T), yuan(e.purchaseTax), yuan(m_factors.license), yuan(m_factors.vehicle),
                                  yuan(m_factors.compulsory)};
        const QStringList titles{"基础税费总计:", "置购税：", "上牌费用：", "车船使用税：", "交强险："};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tax->titleLabelAt(i)->text(), titles.at(i));
            QCOMPARE(tax->amountLabelAt(i)->text(), amounts.at(i));
        }
        QTest::mouseClick(tax->backBtn(), Qt::LeftButton);
        QVERIFY(fx.waitBackAtCalculator());
        // Visiting the tax breakdown leaves the calculator's tax label as it was.
        QCOMPARE(fx.taxLabel()->text(), yuan(e.T));
    }

    // A 150,000 yuan car paid in full with the shipped factors.
    void shippedFactorsAt150000()
    {
        const Choices start;
        Fixture &fx = open(start, true);
        // Status 500 confirms the refresh failed, so the shipped factors apply.
        QCOMPARE(fx.calc->request()->responseStatusCode(), 500);
        fx.typePrice(QStringLiteral("150000"));
        const Expected e(m_factors, start, 150000.0f, 0);
        // 150000 / 1.13 x 10 % = 13274.34: the tax row shows 13274 yuan.
        QCOMPARE(yuan(e.purchaseTax), QStringLiteral("13274元"));
        QCOMPARE(fx.taxLabel()->text(), yuan(e.T));
        // Fixed strings pin the shipped figures independently of Expected.
        QCOMPARE(fx.taxLabel()->text(), QStringLiteral("15144元"));
        QCOMPARE(fx.insuranceLabel()->text(), yuan(e.S));
        QCOMPARE(fx.insuranceLabel()->text(), QStringLiteral("5126元"));
        // (150000 + 15144 + 5126) / 10000 = 17.027, shown with two decimals.
        QCOMPARE(fx.calc->resultTexts(), QStringList{QStringLiteral("最终总价:17.03万元")});

        fx.endEditingByBackground();
        Fixture::tapRow(fx.calc->inputRows().at(2));
        auto *tax = fx.waitTop<TaxPriceViewController>();
        QVERIFY(tax);
        QCOMPARE(tax->amountLabelAt(1)->text(), QStringLiteral("13274元"));
        QCOMPARE(tax->amountLabelAt(0)->text(), QStringLiteral("15144元"));
        QStringList taxRows;
        // The rows are only logged for reading in the test output. Their amounts were already
        // compared above.
        for (int i = 0; i < TaxPriceViewController::kRowCount; ++i)
            taxRows << tax->titleLabelAt(i)->text() + tax->amountLabelAt(i)->text();
        qInfo("150000 full payment: %s", qPrintable(taxRows.join(QStringLiteral(", "))));
        QTest::mouseClick(tax->backBtn(), Qt::LeftButton);
        QVERIFY(fx.waitBackAtCalculator());

        Fixture::tapRow(fx.calc->inputRows().at(3));
        auto *insurance = fx.waitTop<InsurancePriceViewController>();
        QVERIFY(insurance);
        checkInsuranceRows(insurance, start, 150000.0f, 0);
        QStringList rows;
        for (int i = 0; i < InsurancePriceViewController::kRowCount; ++i) {
            QString text = insurance->titleLabelAt(i)->text();
            // amountLabelAt gives null for a row without an amount label. For that row the
            // passenger field's text is logged instead.
            if (QLabel *amount = insurance->amountLabelAt(i))
                text += amount->text();
            else
                text += insurance->personField()->text();
            rows << text;
        }
        qInfo("150000 insurance: %s", qPrintable(rows.join(QStringLiteral(", "))));
        QTest::mouseClick(insurance->backBtn(), Qt::LeftButton);
        QVERIFY(fx.waitBackAtCalculator());
        QCOMPARE(fx.insuranceLabel()->text(), insurance ? QStringLiteral("5126元") : QString());
        qInfo("150000 result: %s", qPrintable(fx.calc->resultTexts().join(QStringLiteral(" / "))));
    }

    // Excluding vehicle damage: row 2 reads "0元", the total drops by
    // E×L and G×E×L, the non-deductible row still counts loss × L.
    void excludingVehicleDamage()
    {
        const Choices start;
        Fixture &fx = open(start);
        fx.typePrice(QStringLiteral("260000"));
        auto *insurance = fx.openInsurance();
        QVERIFY(insurance);
        const float L = 260000.0f;
        const Factors &f = m_factors;
        const Expected before(f, start, L, 0);
        QCOMPARE(insurance->amountLabelAt(0)->text(), cRound(before.S, 0));

        // Tag 1002 is the vehicle damage toggle. A click sets its category to 1, which means out.
        QTest::mouseClick(insurance->buttonWithTag(1002), Qt::LeftButton);
        QCOMPARE(fx.choices()->typeTlossCategory(), 1);
        Choices without = start;
        // Bit 1 of excluded stands for this toggle, as the comparison with the screen's total
        // below requires.
        without.excluded = 1;
        const Expected after(f, without, L, 0);
        QCOMPARE(insurance->amountLabelAt(2)->text(), QStringLiteral("0元"));
        QCOMPARE(insurance->amountLabelAt(0)->text(), cRound(after.S, 0));
        // The drop is the damage premium and its rider share.
        const float drop = f.loss * L + f.nonDeductible * (f.loss * L);
        QVERIFY(std::fabs((before.S - after.S) - drop) < 0.01f);
        // The shown rider amount does not change with the exclusion; it still uses loss × L plus
        // the earlier D.
        QCOMPARE(insurance->amountLabelAt(6)->text(), yuan((f.loss * L + before.D) * f.nonDeductible));
        QVERIFY(!insurance->buttonWithTag(1002)->property("selected").toBool());

        // Pressed again, it is back in.
        QTest::mouseClick(insurance->buttonWithTag(1002), Qt::LeftButton);
        QCOMPARE(fx.choices()->typeTlossCategory(), 0);
        QCOMPARE(insurance->amountLabelAt(2)->text(), yuan(f.loss * L));

        // A category other than 0 or 1 flips to included.
        fx.choices()->setTypeTpilferCategory(7);
        QTest::mouseClick(insurance->buttonWithTag(1003), Qt::LeftButton);
        QCOMPARE(fx.choices()->typeTpilferCategory(), 0);
    }

    // Third party "0": " 0" and the button title "0"; the rider counts only
    // loss × L; no-fault reads "0元".
    void thirdPartyNone()
    {
        const Choices start;
        Fixture &fx = open(start);
        fx.typePrice(QStringLiteral("180000"));
        auto *insurance = fx.openInsurance();
        QVERIFY(insurance);

        QTest::mouseClick(insurance->buttonWithTag(1001), Qt::LeftButton);
        // The click opens the option list over the breakdown. Row 0, "0", sets the third-party
        // choice to 0.
        OutViewController *popup = popupOver(insurance);
        QVERIFY(popup);
        QCOMPARE(popup->titleStr(), QStringLiteral("第三方责任险基数"));
        QCOMPARE(popup->modelArray(), (QStringList{"0", "5万", "10万", "20万", "50万", "100万"}));
        QTest::mouseClick(popup->rowButton(0), Qt::LeftButton);
        QCOMPARE(fx.choices()->typeTreparation(), 0);
        // The popup goes away after the click has returned, so this waits for it.
        QTRY_VERIFY(!popupOver(insurance));

        const float L = 180000.0f;
        Choices none = start;
        none.third = 0;
        const Expected e(m_factors, none, L, 0);
        QCOMPARE(insurance->amountLabelAt(1)->text(), QStringLiteral(" 0"));
        QCOMPARE(insurance->buttonWithTag(1001)->text(), QStringLiteral("0"));
        // With no third-party cover the D term drops out, leaving loss × L × nonDeductible.
        QCOMPARE(insurance->amountLabelAt(6)->text(), yuan(m_factors.loss * L * m_factors.nonDeductible));
        QCOMPARE(insurance->amountLabelAt(7)->text(), QStringLiteral("0元"));
        QCOMPARE(insurance->amountLabelAt(0)->text(), cRound(e.S, 0));

        // Choosing "50万" again shows the document's label and premium.
        QTest::mouseClick(insurance->buttonWithTag(1001), Qt::LeftButton);
        // Row 4 is "50万". Row 0 is "0", so the premium is the document's third entry at index 3.
        QTest::mouseClick(popupOver(insurance)->rowButton(4), Qt::LeftButton);
        QCOMPARE(insurance->buttonWithTag(1001)->text(), QStringLiteral("50万"));
        QCOMPARE(insurance->amountLabelAt(1)->text(), yuan(m_factors.third.at(3)));
    }

    // The glass and scratch lists set their choices and redraw the rows.
    void glassAndScratchLists_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("row");
        QTest::newRow("glass none") << 1004 << "玻璃破碎险基数" << QStringList{"不选", "国产", "进口"} << 0;
        QTest::newRow("glass imported") << 1004 << "玻璃破碎险基数" << QStringList{"不选", "国产", "进口"} << 2;
        QTest::newRow("scratch none") << 1009 << "车身划痕险基数"
                                      << QStringList{"不选", "2000", "5000", "10000", "20000"} << 0;
        QTest::newRow("scratch 20000") << 1009 << "车身划痕险基数"
                                       << QStringList{"不选", "2000", "5000", "10000", "20000"} << 4;
    }

    void glassAndScratchLists()
    {
        QFETCH(int, tag);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        QFETCH(int, row);
        const Choices start;
        Fixture &fx = open(start);
        fx.typePrice(QStringLiteral("420000"));
        auto *insurance = fx.openInsurance();
        QVERIFY(insurance);

        QTest::mouseClick(insurance->buttonWithTag(tag), Qt::LeftButton);
        OutViewController *popup = popupOver(insurance);
        QVERIFY(popup);
        QCOMPARE(popup->titleStr(), title);
        QCOMPARE(popup->modelArray(), texts);
        QTest::mouseClick(popup->rowButton(row), Qt::LeftButton);

        Choices chosen = start;
        (tag == 1004 ? chosen.glass : chosen.scratch) = row;
        QCOMPARE(fx.choices()->typeTplaceOfOrigin(), chosen.glass);
        QCOMPARE(fx.choices()->typeTbodyScratches(), chosen.scratch);
        // Bracket 2, as the figures rows pair prices from 300000 to 500000 with bracket 2, and
        // 420000 lies between.
        checkInsuranceRows(insurance, chosen, 420000.0f, 2);

        // The calculator follows when the user leaves.
        const QString total = insurance->amountLabelAt(0)->text();
        QTest::mouseClick(insurance->backBtn(), Qt::LeftButton);
        QVERIFY(fx.waitBackAtCalculator());
        QCOMPARE(fx.insuranceLabel()->text(), total + QStringLiteral("元"));
    }

    // Passenger 80 instead of 50 adds 30 to the total.
    void passengerAmount()
    {
        const Choices start;
        Fixture &fx = open(start);
        fx.typePrice(QStringLiteral("150000"));
        auto *insurance = fx.openInsurance();
        QVERIFY(insurance);
        // Row 0 has no 元 suffix, so its text parses directly as a number.
        const float before = insurance->amountLabelAt(0)->text().toFloat();
        QCOMPARE(insurance->personField()->text(), QStringLiteral("50"));

        QLineEdit *field = insurance->personField();
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(insurance->isEditing());
        // While the field is being edited the container allows no pan. Leaving the field restores
        // left-only panning.
        QCOMPARE(fx.container->panType(), PanType::None);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("80"));
        // Still typing: nothing counted yet.
        QCOMPARE(fx.choices()->personPrice(), 50);
        // Leaving the field (a tap on a row's label) takes the amount.
        Fixture::tapRow(insurance->rowAt(0));
        QVERIFY(!insurance->isEditing());
        QCOMPARE(fx.container->panType(), PanType::LeftOnly);
        // The typed 80 is taken only when editing ends, here through a tap on row 0.
        QCOMPARE(fx.choices()->personPrice(), 80);
        Choices eighty = start;
        eighty.person = 80;
        const Expected e(m_factors, eighty, 150000.0f, 0);
        QCOMPARE(insurance->amountLabelAt(0)->text(), cRound(e.S, 0));
        // Passenger 80 instead of 50 raises the total by exactly 30, so the passenger amount
        // enters the total one for one.
        QCOMPARE(insurance->amountLabelAt(0)->text().toFloat() - before, 30.0f);

        QTest::mouseClick(insurance->backBtn(), Qt::LeftButton);
        QVERIFY(fx.waitBackAtCalculator());
        QCOMPARE(fx.insuranceLabel()->text(), yuan(e.S));
    }

    // Leaving with the back button while the passenger amount is being typed
    // keeps the amount and the calculator counts it.
    void passengerTypedThenBack()
    {
        const Choices start;
        Fixture &fx = open(start);
        fx.typePrice(QStringLiteral("150000"));
        auto *insurance = fx.openInsurance();
        QVERIFY(insurance);
        QTest::mouseClick(insurance->personField(), Qt::LeftButton);
        insurance->personField()->selectAll();
        QTest::keyClicks(insurance->personField(), QStringLiteral("100"));
        QTest::mouseClick(insurance->backBtn(), Qt::LeftButton);
        QVERIFY(fx.waitBackAtCalculator());
        // The back button commits the typed 100 even though the field never lost focus through a
        // tap.
        QCOMPARE(fx.choices()->personPrice(), 100);
        Choices hundred = start;
        hundred.person = 100;
        QCOMPARE(fx.insuranceLabel()->text(), yuan(Expected(m_factors, hundred, 150000.0f, 0).S));
    }
};

LUMENAR_TEST(CalcFiguresTest)

#include "tst_calcfigures.moc"
