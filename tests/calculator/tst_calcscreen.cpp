// The purchase calculator screen: the empty and "0" prices, small loans, the
// 9-character price field, the mode buttons, the ratio and term lists, the
// keyboard and the left button, taps while editing, the title and the
// module table, and the factor refresh with each kind of answer.
#include "CalcFixture.h"
#include "support/DamagedFactors.h"
#include "support/TestRegistry.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "calculator/CarCostCalculation.h"
#include "platform/AlertView.h"
#include "platform/NotificationCenter.h"
#include "widgets/SoftKeyboardView.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTest>

using namespace calc_test;

class CalcScreenTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;

    Fixture &open(const StubServer::Reply &reply = Fixture::reply(envelope(testFactors())), bool withUser = false)
    {
        m_fixture = std::make_unique<Fixture>(reply, withUser);
        m_fixture->open();
        return *m_fixture;
    }

private slots:
    void cleanup() { m_fixture.reset(); }

    // No price: blank taxes and insurance, zero results, in both modes.
    void emptyAndZeroPrice_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("results");
        const QStringList full{"最终总价:0元"};
        const QStringList loan{"最终总价:0万", "首付:0元", "总共:0元", "月供:0元", "多付:0元"};
        QTest::newRow("full, empty") << "" << 0 << full;
        QTest::newRow("full, 0") << "0" << 0 << full;
        QTest::newRow("loan, empty") << "" << 1 << loan;
        QTest::newRow("loan, 0") << "0" << 1 << loan;
    }

    void emptyAndZeroPrice()
    {
        QFETCH(QString, price);
        QFETCH(int, mode);
        QFETCH(QStringList, results);
        Fixture &fx = open();
        if (mode == 1)
            QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        fx.typePrice(QStringLiteral("5"));
        QVERIFY(!fx.taxLabel()->text().isEmpty());
        fx.typePrice(price);
        QCOMPARE(fx.field()->text(), price);
        QCOMPARE(fx.taxLabel()->text(), QString());
        QCOMPARE(fx.insuranceLabel()->text(), QString());
        QCOMPARE(fx.calc->resultTexts(), results);
        // The texts computed for the price are kept for the results.
        QCOMPARE(fx.calc->TaxPrice(), yuan(Factors::from(testFactors()).license + 360 + 950));
        // Also after a reload of the tables (a ratio or term choice).
        NotificationCenter::instance().post(QStringLiteral("refshcalulatore"));
        QCOMPARE(fx.taxLabel()->text(), QString());
        QCOMPARE(fx.calc->resultTexts(), results);
    }

    // Only an empty or "0" price blanks the figures: "00" reads as 0 and
    // takes the formulas (the fees alone); the full-payment total keeps its
    // own rule, any price reading as integer 0.
    void priceReadingZero_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("mode");
        QTest::newRow("full, 00") << "00" << 0;
        QTest::newRow("loan, 00") << "00" << 1;
        QTest::newRow("loan, 000") << "000" << 1;
    }

    void priceReadingZero()
    {
        QFETCH(QString, price);
        QFETCH(int, mode);
        Fixture &fx = open();
        if (mode == 1)
            QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        fx.typePrice(price);
        const Choices start;
        const Factors f = Factors::from(testFactors());
        const Expected e(f, start, 0.0f, 0);
        QCOMPARE(fx.taxLabel()->text(), yuan(e.T));
        QCOMPARE(fx.insuranceLabel()->text(), yuan(e.S));
        if (mode == 0) {
            QCOMPARE(fx.calc->resultTexts(), QStringList{"最终总价:0元"});
            return;
        }
        const LoanFigures loan(f, start, 0.0f, shown(e.T), shown(e.S));
        QVERIFY(loan.down > 0.0f);
        QCOMPARE(fx.calc->resultTexts(),
                 (QStringList{"最终总价:0万", cText("首付:", loan.down, 0, "元"), cText("总共:", loan.total, 0, "元"),
                              "月供:0元", "多付:0元"}));
    }

    void openingShowsNoFigures()
    {
        Fixture &fx = open();
        // Loaded while already on screen (as from the menu), everything shows.
        QVERIFY(fx.calc->tableView()->isVisible());
        QVERIFY(fx.calc->footTableView()->isVisible());
        QVERIFY(fx.field()->isVisible());
        QVERIFY(fx.calc->TFullBtn()->isVisible());
        QCOMPARE(fx.calc->tableView()->height(), 4 * VTCalculatorViewController::kRowHeight);
        QCOMPARE(fx.calc->Tag(), 0);
        QCOMPARE(fx.calc->TFullBtn()->isChecked(), true);
        QCOMPARE(fx.calc->TCreditBtn()->isChecked(), false);
        QCOMPARE(fx.field()->text(), QString());
        QCOMPARE(fx.taxLabel()->text(), QString());
        QCOMPARE(fx.calc->resultTexts(), QStringList{"最终总价:0元"});
        QVERIFY(fx.calc->KtmpLabel()->isVisible());
        QCOMPARE(fx.calc->KtmpLabel()->text(), QStringLiteral("计算结果仅供参考，实际应缴费以当地为准。"));
        QCOMPARE(fx.calc->inputRows().size(), 4);
    }

    // A loan whose total stays below 1万 shows "最终总价:0万", the other
    // rows their figures.
    void smallLoanTotal_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("belowWan");
        QTest::newRow("1000") << "1000" << true;
        QTest::newRow("2500") << "2500" << true;
        QTest::newRow("20000") << "20000" << false;
    }

    void smallLoanTotal()
    {
        QFETCH(QString, price);
        QFETCH(bool, belowWan);
        Fixture &fx = open();
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        fx.typePrice(price);
        const Factors f = Factors::from(testFactors());
        const Choices start;
        const float L = float(price.toDouble());
        const Expected e(f, start, L, 0);
        const LoanFigures loan(f, start, L, shown(e.T), shown(e.S));
        QCOMPARE(loan.wan < 1.0f, belowWan);
        const QStringList results = fx.calc->resultTexts();
        QCOMPARE(results.at(0), belowWan ? QStringLiteral("最终总价:0万") : cText("最终总价:", loan.wan, 2, "万"));
        QCOMPARE(results.at(1), cText("首付:", loan.down, 0, "元"));
        QCOMPARE(results.at(2), cText("总共:", loan.total, 0, "元"));
        // Down payment = d × P + T + I; total − down = 12n instalments.
        QCOMPARE(loan.down, 0.3f * L + shown(e.T) + shown(e.S));
    }

    // Drawing loan row 2 writes "%f-%f-%f--%d--%f-%f-%f" with P, d, r, k, X,
    // B and M; the full mode, which does not show that row, writes none.
    void loanRowDiagnosticLine()
    {
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                static const QRegularExpression loanLine(
                    QStringLiteral("^(-?\\d+\\.\\d{6}-){3}-\\d+--(-?\\d+\\.\\d{6}-){2}-?\\d+\\.\\d{6}$"));
                if (type == QtDebugMsg && loanLine.match(text).hasMatch())
                    lines << text;
            });
        Fixture &fx = open();
        Choices choices;
        choices.ratio = 1;
        choices.years = 2;
        choices.apply(CalculatorChoices::sharedInstance());

        fx.typePrice(QStringLiteral("188000"));
        fx.container->grab();
        const QStringList inFullMode = lines;

        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        fx.typePrice(QStringLiteral("150000"));
        lines.clear();
        fx.container->grab();
        qInstallMessageHandler(previous);

        QVERIFY2(inFullMode.isEmpty(), qPrintable(inFullMode.join(QLatin1Char('\n'))));
        const Factors f = Factors::from(testFactors());
        const float P = 150000.0f, d = 0.4f, r = f.loan.value(2);
        const float X = powf(1.0f + r, 36.0f);
        const float B = (1.0f - d) * P;
        const float M = r * B * X / (X - 1.0f);
        char expected[512];
        std::snprintf(expected, sizeof expected, "%f-%f-%f--%d--%f-%f-%f", double(P), double(d), double(r), 2,
                      double(X), double(B), double(M));
        QCOMPARE(lines, QStringList{QString::fromLatin1(expected)});
    }

    void tenthCharacterRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("full") << 0;
        QTest::newRow("loan") << 1;
    }

    void tenthCharacterRefused()
    {
        QFETCH(int, mode);
        Fixture &fx = open();
        if (mode == 1)
            QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        fx.typePrice(QStringLiteral("1234567890"));
        QCOMPARE(fx.field()->text(), QStringLiteral("123456789"));
        QCOMPARE(fx.calc->CarPrice(), QStringLiteral("123456789"));
        // Typing in the middle of a full field is refused too.
        fx.field()->setCursorPosition(3);
        QTest::keyClick(fx.field(), Qt::Key_5);
        QCOMPARE(fx.field()->text(), QStringLiteral("123456789"));
        // The number pad has no letters.
        fx.typePrice(QStringLiteral("12ab3"));
        QCOMPARE(fx.field()->text(), QStringLiteral("123"));
    }

    // The price and texts carry over between the modes.
    void modeSwitchKeepsPrice()
    {
        Fixture &fx = open();
        fx.typePrice(QStringLiteral("188000"));
        const QString tax = fx.taxLabel()->text();
        const QString insurance = fx.insuranceLabel()->text();
        QVERIFY(!tax.isEmpty());

        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        QCOMPARE(fx.calc->Tag(), 1);
        QVERIFY(fx.calc->TCreditBtn()->isChecked());
        QVERIFY(!fx.calc->TFullBtn()->isChecked());
        QVERIFY(!fx.calc->KtmpLabel()->isVisible());
        QCOMPARE(fx.calc->inputRows().size(), 6);
        QCOMPARE(fx.calc->textField_TCredit()->text(), QStringLiteral("188000"));
        QCOMPARE(fx.calc->Taxlabel_TCredit()->text(), tax);
        QCOMPARE(fx.calc->InsuranceLaebl_TCredit()->text(), insurance);
        QCOMPARE(fx.calc->resultTexts().size(), 5);
        QVERIFY(fx.calc->resultTexts().at(1) != QStringLiteral("首付:0元"));

        // Pressing the chosen mode again changes nothing.
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        QCOMPARE(fx.calc->Tag(), 1);
        QVERIFY(fx.calc->TCreditBtn()->isChecked());

        fx.typePrice(QStringLiteral("99000"));
        QTest::mouseClick(fx.calc->TFullBtn(), Qt::LeftButton);
        QCOMPARE(fx.calc->Tag(), 0);
        QVERIFY(fx.calc->KtmpLabel()->isVisible());
        QCOMPARE(fx.calc->textField_TFull()->text(), QStringLiteral("99000"));
        QCOMPARE(fx.calc->Taxlabel_TFull()->text(), fx.calc->Taxlabel_TCredit()->text());
        QCOMPARE(fx.calc->CarPrice(), QStringLiteral("99000"));
    }

    // Choosing "50%" redraws the results without typing again.
    void ratioChoiceReloads()
    {
        Fixture &fx = open();
        fx.choices()->setTypeTfirstPeyFor(0);
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        fx.typePrice(QStringLiteral("200000"));
        fx.endEditingByBackground();
        const QStringList before = fx.calc->resultTexts();
        QCOMPARE(fx.calc->ratioLabel()->text(), QStringLiteral("30%"));

        int posted = 0;
        QObject observer;
        NotificationCenter::instance().addObserver(&observer, QStringLiteral("refshcalulatore"),
                                                   [&posted](QObject *) { ++posted; });
        Fixture::tapRow(fx.calc->inputRows().at(2));
        OutViewController *popup = popupOver(fx.calc);
        QVERIFY(popup);
        QCOMPARE(popup->titleStr(), QStringLiteral("首付比例"));
        QCOMPARE(popup->modelArray(), (QStringList{"30%", "40%", "50%", "60%"}));
        QCOMPARE(fx.calc->OutViewVC(), popup);
        QTest::mouseClick(popup->rowButton(2), Qt::LeftButton);
        QCOMPARE(posted, 1);
        QCOMPARE(fx.choices()->typeTfirstPeyFor(), 2);
        QCOMPARE(fx.calc->ratioLabel()->text(), QStringLiteral("50%"));
        QTRY_VERIFY(!popupOver(fx.calc));

        const Factors f = Factors::from(testFactors());
        Choices half;
        half.ratio = 2;
        const Expected e(f, half, 200000.0f, 0);
        const LoanFigures loan(f, half, 200000.0f, shown(e.T), shown(e.S));
        const QStringList after = fx.calc->resultTexts();
        QVERIFY(after != before);
        QCOMPARE(after.at(1), cText("首付:", loan.down, 0, "元"));
        QCOMPARE(after.at(3), cText("月供:", loan.monthly, 0, "元"));
        QCOMPARE(fx.field()->text(), QStringLiteral("200000"));

        // The term list likewise.
        Fixture::tapRow(fx.calc->inputRows().at(3));
        popup = popupOver(fx.calc);
        QVERIFY(popup);
        QCOMPARE(popup->titleStr(), QStringLiteral("还贷年限"));
        QCOMPARE(popup->modelArray(), (QStringList{"1年", "2年", "3年", "4年", "5年"}));
        QTest::mouseClick(popup->rowButton(4), Qt::LeftButton);
        QCOMPARE(fx.choices()->typeTperforyear(), 4);
        QCOMPARE(fx.calc->yearLabel()->text(), QStringLiteral("5年"));
        half.years = 4;
        const LoanFigures five(f, half, 200000.0f, shown(e.T), shown(e.S));
        QCOMPARE(fx.calc->resultTexts().at(3), cText("月供:", five.monthly, 0, "元"));
    }

    // The choices belong to the launch, not to the screen: the calculator
    // opened again shows the ratio and term chosen before; a new launch
    // starts from the first ones.
    void choicesSurviveReopening()
    {
        Fixture &fx = open();
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        Fixture::tapRow(fx.calc->inputRows().at(2));
        QVERIFY(popupOver(fx.calc));
        QTest::mouseClick(popupOver(fx.calc)->rowButton(2), Qt::LeftButton);
        QTRY_VERIFY(!popupOver(fx.calc));
        Fixture::tapRow(fx.calc->inputRows().at(3));
        QVERIFY(popupOver(fx.calc));
        QTest::mouseClick(popupOver(fx.calc)->rowButton(4), Qt::LeftButton);
        QTRY_VERIFY(!popupOver(fx.calc));

        QPointer<VTCalculatorViewController> first = fx.calc;
        fx.open();
        QVERIFY(!first);
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        QCOMPARE(fx.calc->ratioLabel()->text(), QStringLiteral("50%"));
        QCOMPARE(fx.calc->yearLabel()->text(), QStringLiteral("5年"));

        fx.store = std::make_unique<ModelManager>();
        fx.open();
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        QCOMPARE(fx.calc->ratioLabel()->text(), QStringLiteral("30%"));
        QCOMPARE(fx.calc->yearLabel()->text(), QStringLiteral("1年"));
    }

    // A new list replaces the one on screen; a tap outside closes it unchosen.
    void optionListReplacedAndDismissed()
    {
        Fixture &fx = open();
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        Fixture::tapRow(fx.calc->inputRows().at(2));
        QPointer<OutViewController> first = fx.calc->OutViewVC();
        QVERIFY(first);
        Fixture::tapRow(fx.calc->inputRows().at(3));
        QVERIFY(!first);
        QPointer<OutViewController> second = fx.calc->OutViewVC();
        QVERIFY(second && second->isVisible());
        QCOMPARE(second->geometry(), fx.calc->rect());

        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!second);
        QCOMPARE(fx.choices()->typeTperforyear(), 0);
        QCOMPARE(fx.choices()->typeTfirstPeyFor(), 0);
    }

    // The keyboard: pan type 3 while a price is typed, 1 afterwards; the
    // left button and row taps only end the editing then.
    void keyboardAndTaps()
    {
        Fixture &fx = open();
        QCOMPARE(fx.container->panType(), PanType::LeftOnly);
        QTest::mouseClick(fx.field(), Qt::LeftButton);
        QCOMPARE(fx.calc->editingField(), fx.field());
        QCOMPARE(fx.container->panType(), PanType::None);
        QTest::keyClicks(fx.field(), QStringLiteral("150000"));

        // The tax row only ends the editing.
        Fixture::tapRow(fx.calc->inputRows().at(2));
        QVERIFY(!fx.calc->editingField());
        QCOMPARE(fx.container->panType(), PanType::LeftOnly);
        QCOMPARE(fx.nav->count(), 1);

        // The left button ends editing first, then opens the menu.
        QTest::mouseClick(fx.field(), Qt::LeftButton);
        QCOMPARE(fx.container->panType(), PanType::None);
        QTest::mouseClick(fx.calc->menuBtn(), Qt::LeftButton);
        QVERIFY(!fx.calc->editingField());
        QCOMPARE(fx.container->panType(), PanType::LeftOnly);
        QVERIFY(!fx.container->showLeft());
        QTest::mouseClick(fx.calc->menuBtn(), Qt::LeftButton);
        QTRY_VERIFY(fx.container->showLeft());
        fx.container->showLeftViewController();
        QTRY_VERIFY(!fx.container->showLeft() && !fx.container->isSettling());

        // Enter on a desktop keyboard puts the keyboard away too.
        QTest::mouseClick(fx.field(), Qt::LeftButton);
        QTest::keyClick(fx.field(), Qt::Key_Return);
        QVERIFY(!fx.calc->editingField());
        QCOMPARE(fx.container->panType(), PanType::LeftOnly);

        // A tap on the background, and on a result row.
        QTest::mouseClick(fx.field(), Qt::LeftButton);
        fx.endEditingByBackground();
        QVERIFY(!fx.calc->editingField());
        QTest::mouseClick(fx.field(), Qt::LeftButton);
        Fixture::tapRow(fx.calc->footTableView()->visibleRows().at(0));
        QVERIFY(!fx.calc->editingField());

        // A tap on the ratio row while editing opens no list.
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        QTest::mouseClick(fx.field(), Qt::LeftButton);
        Fixture::tapRow(fx.calc->inputRows().at(2));
        QVERIFY(!popupOver(fx.calc));
        Fixture::tapRow(fx.calc->inputRows().at(2));
        QVERIFY(popupOver(fx.calc));
    }

    // On the insurance screen, dragging the list or turning the wheel
    // ends the passenger editing; the field stays above the number pad.
    void insuranceScrollEndsEditing()
    {
        Fixture &fx = open();
        fx.typePrice(QStringLiteral("150000"));
        auto *insurance = fx.openInsurance();
        QVERIFY(insurance);
        CalcTableView *table = insurance->tableView();
        QCOMPARE(table->scrollOffset(), 0);

        QTest::mouseClick(insurance->personField(), Qt::LeftButton);
        QVERIFY(insurance->isEditing());
        QCOMPARE(table->bottomInset(), SoftKeyboardView::kHeight);
        const int offset = table->scrollOffset();
        QVERIFY(offset > 0);
        // A drag downwards on a row's label scrolls back and ends the editing.
        QWidget *row = insurance->rowAt(3);
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(row, QPoint(20, 60));
        QVERIFY(!insurance->isEditing());
        QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(20, 60));
        QCOMPARE(table->bottomInset(), 0);
        QCOMPARE(fx.choices()->personPrice(), 50);

        QTest::mouseClick(insurance->personField(), Qt::LeftButton);
        QVERIFY(insurance->isEditing());
        QWheelEvent wheel(QPointF(100, 100), table->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
        QVERIFY(!insurance->isEditing());

        // A tap on the background below the rows too.
        QTest::mouseClick(insurance->personField(), Qt::LeftButton);
        QVERIFY(insurance->isEditing());
        QTest::mouseClick(insurance->contentView(), Qt::LeftButton, {},
                          QPoint(10, insurance->contentView()->height() - 2));
        QVERIFY(!insurance->isEditing());
        QCOMPARE(fx.container->panType(), PanType::LeftOnly);
    }

    // Editing the passenger amount: the number pad comes up at the foot, the
    // row being edited lies just above it and the total stays at the top,
    // with rows (no empty space) between them; the pad types the amount and
    // "完成" ends the editing, which counts it.
    void insuranceEditKeepsRowAndTotal()
    {
        Fixture &fx = open();
        fx.typePrice(QStringLiteral("150000"));
        auto *insurance = fx.openInsurance();
        QVERIFY(insurance);
        CalcTableView *table = insurance->tableView();
        SoftKeyboardView *pad = insurance->keyboardView();
        QVERIFY(!pad->isVisible());

        QTest::mouseClick(insurance->personField(), Qt::LeftButton);
        QVERIFY(insurance->isEditing());
        QVERIFY(pad->isVisible());
        QCOMPARE(pad->mode(), SoftKeyboardView::Mode::NumberPad);
        const int contentHeight = insurance->contentView()->height();
        QCOMPARE(pad->geometry(), QRect(0, contentHeight - SoftKeyboardView::kHeight, 320, SoftKeyboardView::kHeight));

        QWidget *viewport = table->viewport();
        const auto top = [viewport](QWidget *row) { return row->mapTo(viewport, QPoint(0, 0)).y(); };
        const int padTop = pad->mapTo(insurance->contentView(), QPoint(0, 0)).y() -
            table->mapTo(insurance->contentView(), QPoint(0, 0)).y();
        QWidget *total = insurance->rowAt(0);
        QWidget *passenger = insurance->rowAt(InsurancePriceViewController::PassengerRow);
        QCOMPARE(top(total), 0);
        QVERIFY(total->isVisible());
        QVERIFY(top(passenger) >= total->height());
        QVERIFY(top(passenger) + passenger->height() <= padTop);
        // The rows reach down to the pad.
        QVERIFY(top(insurance->rowAt(InsurancePriceViewController::kRowCount - 1)) +
                    InsurancePriceViewController::kRowHeight >=
                padTop);
        // Nothing else lies over the passenger row.
        const QPoint centre = passenger->mapTo(insurance, passenger->rect().center());
        QWidget *hit = insurance->childAt(centre);
        QVERIFY(hit == passenger || passenger->isAncestorOf(hit));

        QLineEdit *field = insurance->personField();
        field->selectAll();
        for (const QString &label : {QStringLiteral("8"), QStringLiteral("0")}) {
            const QRectF key = pad->keys().at(pad->keyIndex(label)).rect;
            QTest::mouseClick(pad, Qt::LeftButton, {}, key.center().toPoint());
        }
        QCOMPARE(field->text(), QStringLiteral("80"));
        // A tap on the pad is no tap outside the field.
        QVERIFY(insurance->isEditing());
        QTest::mouseClick(pad, Qt::LeftButton, {},
                          pad->keys().at(pad->keyIndex(QStringLiteral("完成"))).rect.center().toPoint());
        QVERIFY(!insurance->isEditing());
        QVERIFY(!pad->isVisible());
        QCOMPARE(fx.choices()->personPrice(), 80);
        QCOMPARE(table->bottomInset(), 0);
        QCOMPARE(top(total), 0);
        QCOMPARE(top(passenger), InsurancePriceViewController::PassengerRow * InsurancePriceViewController::kRowHeight);
    }

    // The price fields type from the number pad too; "完成" ends the editing.
    void calculatorNumberPad()
    {
        Fixture &fx = open();
        SoftKeyboardView *pad = fx.calc->keyboardView();
        QVERIFY(!pad->isVisible());
        QTest::mouseClick(fx.field(), Qt::LeftButton);
        QVERIFY(pad->isVisible());
        QCOMPARE(pad->target(), fx.field());
        const auto tap = [pad](const QString &label) {
            QTest::mouseClick(pad, Qt::LeftButton, {}, pad->keys().at(pad->keyIndex(label)).rect.center().toPoint());
        };
        for (const char *label : {"1", "5", "0", "0", "0", "0"})
            tap(QString::fromLatin1(label));
        QCOMPARE(fx.field()->text(), QStringLiteral("150000"));
        QCOMPARE(fx.calc->CarPrice(), QStringLiteral("150000"));
        QVERIFY(!fx.taxLabel()->text().isEmpty());
        tap(QStringLiteral("⌫"));
        QCOMPARE(fx.calc->CarPrice(), QStringLiteral("15000"));
        tap(QStringLiteral("完成"));
        QVERIFY(!fx.calc->editingField());
        QVERIFY(!pad->isVisible());
        QCOMPARE(fx.container->panType(), PanType::LeftOnly);

        // In loan mode the pad types into the loan field.
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        QTest::mouseClick(fx.field(), Qt::LeftButton);
        QCOMPARE(pad->target(), fx.calc->textField_TCredit());
        fx.field()->end(false);
        tap(QStringLiteral("7"));
        QCOMPARE(fx.calc->textField_TCredit()->text(), QStringLiteral("150007"));
    }

    // Switching the mode while typing ends the editing and keeps the text.
    void modeSwitchWhileEditing()
    {
        Fixture &fx = open();
        QTest::mouseClick(fx.field(), Qt::LeftButton);
        QTest::keyClicks(fx.field(), QStringLiteral("77000"));
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        QVERIFY(!fx.calc->editingField());
        QCOMPARE(fx.container->panType(), PanType::LeftOnly);
        QCOMPARE(fx.calc->textField_TCredit()->text(), QStringLiteral("77000"));
    }

    // The recomputation runs on each appearance and on "refshT_calu".
    void recomputedOnAppearanceAndNotice()
    {
        Fixture &fx = open();
        fx.typePrice(QStringLiteral("150000"));
        const Factors f = Factors::from(testFactors());
        Choices c;
        const QString before = fx.insuranceLabel()->text();
        QCOMPARE(before, yuan(Expected(f, c, 150000.0f, 0).S));
        fx.choices()->setPersonPrice(150);
        QCOMPARE(fx.insuranceLabel()->text(), before);
        NotificationCenter::instance().post(QStringLiteral("refshT_calu"));
        c.person = 150;
        QCOMPARE(fx.insuranceLabel()->text(), yuan(Expected(f, c, 150000.0f, 0).S));

        fx.choices()->setTypeTreparation(0);
        fx.calc->disappear();
        fx.calc->appear();
        c.third = 0;
        QCOMPARE(fx.insuranceLabel()->text(), yuan(Expected(f, c, 150000.0f, 0).S));
    }

    void title_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("payName");
        QTest::addColumn<QString>("title");
        QTest::newRow("menu name") << "购车计算"
                                   << "算一算"
                                   << "购车计算";
        QTest::newRow("Pay_Name when no name") << ""
                                               << "算一算"
                                               << "算一算";
    }

    void title()
    {
        QFETCH(QString, name);
        QFETCH(QString, payName);
        QFETCH(QString, title);
        m_fixture = std::make_unique<Fixture>(Fixture::reply(envelope(testFactors())), true);
        m_fixture->delegate->userModel()->setPay_Name(payName);
        m_fixture->open(name);
        QCOMPARE(m_fixture->calc->titleText(), title);
    }

    // Code 1102 of the menu builds the calculator.
    void moduleCode()
    {
        m_fixture = std::make_unique<Fixture>(Fixture::reply(envelope(testFactors())));
        std::unique_ptr<ViewController> screen(ModuleScreens::create(ModuleCode::Calculator, QStringLiteral("计算器")));
        auto *calc = qobject_cast<VTCalculatorViewController *>(screen.get());
        QVERIFY(calc);
        calc->loadViewIfNeeded();
        QCOMPARE(calc->titleText(), QStringLiteral("计算器"));
    }

    // The factor refresh: only status 1 replaces the record; a "value" that
    // is missing or "" leaves no record, and every factor reads 0; a factor
    // document the calculator cannot use whole is refused and the factors
    // on screen stay.
    void factorRefresh_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        // Figures for 100000 yuan with the start choices.
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("insurance");
        QTest::addColumn<bool>("hasRecord");

        const Choices start;
        const Factors mine = Factors::from(testFactors());
        const Factors shipped = Factors::from(shippedFactors());
        const QString myTax = yuan(Expected(mine, start, 100000.0f, 0).T);
        const QString myInsurance = yuan(Expected(mine, start, 100000.0f, 0).S);
        const QString shippedTax = yuan(Expected(shipped, start, 100000.0f, 0).T);
        const QString shippedInsurance = yuan(Expected(shipped, start, 100000.0f, 0).S);
        QVERIFY(myTax != shippedTax);

        QTest::newRow("status 1") << envelope(testFactors()) << 200 << myTax << myInsurance << true;
        QTest::newRow("status \"1\"") << QByteArray("{\"status\":\"1\",\"value\":" + testFactors() + "}") << 200
                                      << myTax << myInsurance << true;
        QTest::newRow("status 0") << envelope(testFactors(), 0) << 200 << shippedTax << shippedInsurance << true;
        QTest::newRow("status not a number") << QByteArray("{\"status\":\"ok\",\"value\":" + testFactors() + "}") << 200
                                             << shippedTax << shippedInsurance << true;
        QTest::newRow("status 2") << envelope(testFactors(), 2) << 200 << shippedTax << shippedInsurance << true;
        // Only the passenger amount is left.
        QTest::newRow("status 1, no value") << QByteArray("{\"status\":1,\"msg\":\"\"}") << 200 << "0元"
                                            << "50元" << false;
        QTest::newRow("status 1, value \"\"") << envelope("\"\"") << 200 << "0元"
                                              << "50元" << false;
        QTest::newRow("status 1, value a list") << envelope("[1,2]") << 200 << "0元"
                                                << "50元" << false;
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << 200 << shippedTax << shippedInsurance << true;
        QTest::newRow("empty object") << QByteArray("{}") << 200 << shippedTax << shippedInsurance << true;
        QTest::newRow("server error") << envelope(testFactors()) << 500 << shippedTax << shippedInsurance << true;
        for (const DamagedFactors::Case &damaged : DamagedFactors::cases(testFactors()))
            QTest::addRow("status 1, %s", damaged.name)
                << envelope(damaged.document) << 200 << shippedTax << shippedInsurance << true;
    }

    void factorRefresh()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        QFETCH(QString, tax);
        QFETCH(QString, insurance);
        QFETCH(bool, hasRecord);

        Fixture &fx = open(Fixture::reply(body, httpStatus));
        QCOMPARE(fx.server.countFor(QStringLiteral("/api.php")), 1);
        const QByteArray target = fx.server.lastFor(QStringLiteral("/api.php")).target;
        QVERIFY2(target.contains("m=app_car&a=get_car_factor&vantaid="), target.constData());
        QCOMPARE(fx.calc->calculatorModel().has_value(), hasRecord);
        fx.typePrice(QStringLiteral("100000"));
        QCOMPARE(fx.taxLabel()->text(), tax);
        QCOMPARE(fx.insuranceLabel()->text(), insurance);
        // Nothing is shown for a refresh that did not take.
        QVERIFY(AlertView::visibleAlerts().isEmpty());

        // The breakdowns get this screen's record.
        fx.endEditingByBackground();
        Fixture::tapRow(fx.calc->inputRows().at(2));
        auto *breakdown = fx.waitTop<TaxPriceViewController>();
        QVERIFY(breakdown);
        QCOMPARE(breakdown->calculatorModel().has_value(), hasRecord);
        QCOMPARE(breakdown->amountLabelAt(0)->text(), tax);
    }

    // A figure typed before the refresh answers follows the new factors.
    void refreshArrivingAfterTyping()
    {
        StubServer::Reply slow = Fixture::reply(envelope(testFactors()));
        slow.delayMs = 400;
        m_fixture = std::make_unique<Fixture>(slow);
        Fixture &fx = *m_fixture;
        fx.open(QStringLiteral("购车计算"), false);
        fx.typePrice(QStringLiteral("100000"));
        const Choices start;
        QCOMPARE(fx.taxLabel()->text(), yuan(Expected(Factors::from(shippedFactors()), start, 100000.0f, 0).T));
        QTRY_VERIFY_WITH_TIMEOUT(fx.calc->request()->isFinished(), kWaitMs);
        QCOMPARE(fx.taxLabel()->text(), yuan(Expected(Factors::from(testFactors()), start, 100000.0f, 0).T));
    }

    // A screen closed while its refresh runs hears nothing of it.
    void closedDuringRefresh()
    {
        StubServer::Reply slow = Fixture::reply(envelope(testFactors()));
        slow.delayMs = 300;
        m_fixture = std::make_unique<Fixture>(slow);
        m_fixture->open(QStringLiteral("购车计算"), false);
        QPointer<HttpRequest> request = m_fixture->calc->request();
        QVERIFY(request && !request->isFinished());
        m_fixture->container.reset();
        QVERIFY(!request || request->isCancelled());
        // Past the answer's delay: no callback may reach the destroyed screen.
        QTest::qWait(slow.delayMs + 300);
        QVERIFY(!request || !request->isFinished() || request->isCancelled());
    }

    // A monthly rate of 0 pays the principal back in equal parts.
    void zeroMonthRate()
    {
        const QByteArray doc =
            DamagedFactors::edited(testFactors(), QStringLiteral("loan/0/month_rate"),
                                   [](const QJsonValue &) { return QJsonValue(QStringLiteral("0")); });
        Fixture &fx = open(Fixture::reply(envelope(doc)));
        QVERIFY(fx.calc->calculatorModel());
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        fx.typePrice(QStringLiteral("400000"));

        const float L = 400000.0f;
        const Expected e(Factors::from(doc), Choices(), L, CarCostCalculation::kBracket300kTo500k);
        const float B = 0.7f * L;
        const QStringList results = fx.calc->resultTexts();
        QCOMPARE(results.at(3), cText("月供:", B / 12.0f, 0, "元"));
        QCOMPARE(results.at(4), QStringLiteral("多付:0元"));
        QCOMPARE(results.at(2), cText("总共:", 0.3f * L + shown(e.T) + shown(e.S) + (B / 12.0f) * 12.0f, 0, "元"));
    }
};

LUMENAR_TEST(CalcScreenTest)

#include "tst_calcscreen.moc"
