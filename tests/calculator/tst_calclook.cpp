// The calculator screens with the client's font and style sheet at phone
// size: no clipped text, no overlapping controls, in both modes with the
// longest figures, in both breakdowns and with an option list open.
// With LUMENAR_CALC_SHOTS set to a folder, each state is also saved as PNG.
#include "CalcFixture.h"
#include "support/TestRegistry.h"
#include "widgets/SoftKeyboardView.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QScrollBar>

using namespace calc_test;

namespace {

// Texts that do not fit their widget, and controls of one row that overlap.
QStringList layoutFaults(QWidget *screen)
{
    QStringList faults;
    for (QLabel *label : screen->findChildren<QLabel *>()) {
        // Empty labels are skipped. Wrapped labels are judged by height in the second loop
        // instead.
        if (!label->isVisibleTo(screen) || label->text().isEmpty() || label->wordWrap())
            continue;
        // contentsRect excludes margins and the frame, so text must fit the space actually left
        // for it.
        const int need = label->fontMetrics().horizontalAdvance(label->text());
        if (need > label->contentsRect().width())
            faults << QStringLiteral("label \"%1\" needs %2, has %3")
                          .arg(label->text())
                          .arg(need)
                          .arg(label->contentsRect().width());
        // A single line that is taller than the label's content height is also reported.
        if (label->fontMetrics().height() > label->contentsRect().height())
            faults << QStringLiteral("label \"%1\" too low").arg(label->text());
    }
    for (QLabel *label : screen->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(screen) || !label->wordWrap())
            continue;
        // With word wrap inside the label's own rectangle, boundingRect gives the height the text
        // needs.
        const QRect need = label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
        if (need.height() > label->contentsRect().height())
            faults << QStringLiteral("wrapped label \"%1\" needs %2 lines").arg(label->text()).arg(need.height());
    }
    for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(screen) || button->text().isEmpty())
            continue;
        // 8 px is left for a button's padding. Text fields get 14 px at the next check.
        const int need = button->fontMetrics().horizontalAdvance(button->text()) + 8;
        if (need > button->width())
            faults
                << QStringLiteral("button \"%1\" needs %2, has %3").arg(button->text()).arg(need).arg(button->width());
    }
    for (QLineEdit *field : screen->findChildren<QLineEdit *>()) {
        if (!field->isVisibleTo(screen))
            continue;
        const int need = field->fontMetrics().horizontalAdvance(field->text()) + 14;
        if (need > field->width())
            faults << QStringLiteral("field \"%1\" needs %2, has %3").arg(field->text()).arg(need).arg(field->width());
    }
    // In each visible table, the visible direct children of every visible row must lie inside the
    // row and must not overlap pairwise.
    for (CalcTableView *table : screen->findChildren<CalcTableView *>()) {
        if (!table->isVisibleTo(screen))
            continue;
        for (QWidget *row : table->visibleRows()) {
            QList<QWidget *> parts;
            // Only direct children are taken, so a nested widget is judged by its container's
            // rectangle.
            for (QWidget *child : row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (child->isVisibleTo(row))
                    parts << child;
            }
            for (int i = 0; i < parts.size(); ++i) {
                if (!row->rect().contains(parts.at(i)->geometry()))
                    faults << QStringLiteral("%1 leaves its row").arg(parts.at(i)->objectName());
                for (int j = i + 1; j < parts.size(); ++j) {
                    if (parts.at(i)->geometry().intersects(parts.at(j)->geometry()))
                        faults << QStringLiteral("%1 overlaps %2")
                                      .arg(parts.at(i)->objectName(), parts.at(j)->objectName());
                }
            }
        }
        // Rows that do not fit a table that cannot scroll are cut off.
        if (table->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && table->rowsHeight() > table->height())
            faults << QStringLiteral("%1 cut off").arg(table->objectName());
    }
    return faults;
}

} // namespace

class CalcLookTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;

    // Pending events are processed first so the layouts settle. Every table and visible row must
    // be shown. Then the whole container is saved if a shot folder is set, and any layout faults
    // fail the test with their list as the message.
    void check(QWidget *screen, const QString &name)
    {
        QApplication::processEvents();
        for (CalcTableView *table : screen->findChildren<CalcTableView *>()) {
            QVERIFY2(table->isVisible(),
                     qPrintable(name + QStringLiteral(": ") + table->objectName() + QStringLiteral(" hidden")));
            for (QWidget *row : table->visibleRows())
                QVERIFY(row->isVisible());
        }
        // The grab is the whole container, not only the screen, so a popup over the screen appears
        // in the shot.
        const QString dir = qEnvironmentVariable("LUMENAR_CALC_SHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            m_fixture->container->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
        }
        const QStringList faults = layoutFaults(screen);
        QVERIFY2(faults.isEmpty(), qPrintable(name + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
    }

private slots:
    // The client's appearance is applied once for the case and cleared at the end, so later tests
    // in the same process run unstyled.
    void initTestCase() { LumenarAppDelegate::applyAppearance(); }
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }
    void cleanup() { m_fixture.reset(); }

    void screens_data()
    {
        QTest::addColumn<QString>("price");
        QTest::newRow("typical") << "150000";
        QTest::newRow("nine digits") << "999999999";
    }

    void screens()
    {
        QFETCH(QString, price);
        // Spaces become dashes, so a shot is named like "nine-digits-calculator-full.png".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        m_fixture = std::make_unique<Fixture>(Fixture::reply(envelope(shippedFactors())));
        Fixture &fx = *m_fixture;
        // These choices give the longest texts the lists offer: third 5, imported glass, scratch
        // 4, a five-digit passenger amount and the 5-year term.
        Choices longest;
        longest.third = 5;
        longest.glass = 2;
        longest.scratch = 4;
        longest.person = 99999;
        longest.ratio = 0;
        longest.years = 4;
        longest.apply(fx.choices());
        fx.open();
        check(fx.calc, tag + QStringLiteral("-calculator-empty"));

        fx.typePrice(price);
        fx.endEditingByBackground();
        check(fx.calc, tag + QStringLiteral("-calculator-full"));
        // Loan mode adds the ratio and term rows. From here rows 3, 4 and 5 are the term list, the
        // tax breakdown and the insurance breakdown.
        QTest::mouseClick(fx.calc->TCreditBtn(), Qt::LeftButton);
        check(fx.calc, tag + QStringLiteral("-calculator-loan"));

        Fixture::tapRow(fx.calc->inputRows().at(3));
        QVERIFY(popupOver(fx.calc));
        check(fx.calc, tag + QStringLiteral("-calculator-term-list"));
        // dismiss closes the list without choosing, so the tax row is tapped with the start term.
        popupOver(fx.calc)->dismiss();

        Fixture::tapRow(fx.calc->inputRows().at(4));
        auto *tax = fx.waitTop<TaxPriceViewController>();
        QVERIFY(tax);
        check(tax, tag + QStringLiteral("-tax-breakdown"));
        QTest::mouseClick(tax->backBtn(), Qt::LeftButton);
        QVERIFY(fx.waitBackAtCalculator());

        Fixture::tapRow(fx.calc->inputRows().at(5));
        auto *insurance = fx.waitTop<InsurancePriceViewController>();
        QVERIFY(insurance);
        check(insurance, tag + QStringLiteral("-insurance-breakdown"));

        QTest::mouseClick(insurance->personField(), Qt::LeftButton);
        QVERIFY(insurance->isEditing());
        // The field stays above the number pad, no scroll bar shows.
        const QWidget *row = insurance->rowAt(InsurancePriceViewController::PassengerRow);
        // Maps the bottom edge of the passenger row into viewport coordinates. It must sit at or
        // above the top of the number pad, which is kHeight from the viewport's foot.
        const int bottom = row->mapTo(insurance->tableView()->viewport(), QPoint(0, row->height())).y();
        QVERIFY(bottom <= insurance->tableView()->viewport()->height() - SoftKeyboardView::kHeight);
        // The table can scroll the row clear of the pad, yet the viewport keeps the table's full
        // width, so no scroll bar takes room.
        QVERIFY(insurance->tableView()->verticalScrollBar()->maximum() > 0);
        QCOMPARE(insurance->tableView()->viewport()->width(), insurance->tableView()->width());
        check(insurance, tag + QStringLiteral("-insurance-typing"));
        insurance->endEditing();
        // Ending the edit takes the pad's bottom inset away again.
        QCOMPARE(insurance->tableView()->bottomInset(), 0);

        // Turning the damage cover out and setting glass to none makes the rows show "0元" and " 0"
        // for the next shot.
        QTest::mouseClick(insurance->buttonWithTag(InsurancePriceViewController::TagLoss), Qt::LeftButton);
        QTest::mouseClick(insurance->buttonWithTag(InsurancePriceViewController::TagGlass), Qt::LeftButton);
        QTest::mouseClick(popupOver(insurance)->rowButton(0), Qt::LeftButton);
        QTRY_VERIFY(!popupOver(insurance));
        check(insurance, tag + QStringLiteral("-insurance-covers-out"));

        QTest::mouseClick(insurance->buttonWithTag(InsurancePriceViewController::TagThird), Qt::LeftButton);
        QVERIFY(popupOver(insurance));
        check(insurance, tag + QStringLiteral("-insurance-third-list"));
    }
};

LUMENAR_TEST(CalcLookTest)

#include "tst_calclook.moc"
