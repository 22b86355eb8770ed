/*
 * Registers the loan calculator's tour stops. They type a price, switch to the loan view, open the
 * term list, and open each of the tax and insurance breakdowns. Every breakdown is followed by a
 * back stop. Row taps go through tapCalculatorRow, which reaches a row by its index in inputRows
 * and synthesises a tap on it.
 */
#include "tour/calculator/CalculatorTourStops.h"

#include "app/OutViewController.h"
#include "calculator/VTCalculatorViewController.h"
#include "tour/TourStops.h"
#include "widgets/Touch.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Rows of the loan table: price, ratio, term, the taxes, the insurance.
constexpr int kTermRow = 3;

constexpr int kTaxRow = 4;

constexpr int kInsuranceRow = 5;

void tapCalculatorRow(ViewController *top, int row)
{
    auto *calc = qobject_cast<VTCalculatorViewController *>(top);
    // Nothing is tapped when the screen is not the calculator or has too few input rows for the
    // index.
    if (!calc || calc->inputRows().size() <= row)
        return;
    QWidget *target = calc->inputRows().at(row);
    // The tap lands 20 px from the row's left edge, at half its height.
    Touch::tap(target, QPoint(20, target->height() / 2));
}

QList<TourStop> calculatorStops()
{
    constexpr int slide = TourStops::kSlideMs;
    return {
        {QStringLiteral("price"), slide,
         [](ViewController *top) {
             auto *calc = qobject_cast<VTCalculatorViewController *>(top);
             if (!calc || !calc->textField_TFull())
                 return;
             QLineEdit *field = calc->textField_TFull();
             // The field is focused and tapped, and its text selected, so that the typed price
             // replaces the old value.
             field->setFocus(Qt::MouseFocusReason);
             Touch::tap(field, field->rect().center());
             field->selectAll();
             Touch::type(field, QStringLiteral("150000"));
         }},
        {QStringLiteral("loan"), slide,
         [](ViewController *top) {
             if (auto *calc = qobject_cast<VTCalculatorViewController *>(top)) {
                 QWidget *content = calc->contentView();
                 // The content view is tapped 6 px above its bottom edge before the credit button
                 // is tapped.
                 Touch::tap(content, QPoint(content->width() / 2, content->height() - 6));
                 Touch::tap(calc->TCreditBtn(), calc->TCreditBtn()->rect().center());
             }
         }},
        {QStringLiteral("term-list"), slide, [](ViewController *top) { tapCalculatorRow(top, kTermRow); }},
        {QStringLiteral("tax-breakdown"), slide,
         [](ViewController *top) {
             // Popups still open from the term list are dismissed first, so the tax row can be
             // reached.
             for (OutViewController *popup : top->findChildren<OutViewController *>())
                 popup->dismiss();
             tapCalculatorRow(top, kTaxRow);
         }},
        {QString(), slide, [](ViewController *top) { TourStops::goBack(top); }},
        {QStringLiteral("insurance-breakdown"), slide,
         [](ViewController *top) { tapCalculatorRow(top, kInsuranceRow); }},
        {QString(), slide, [](ViewController *top) { TourStops::goBack(top); }},
    };
}

} // namespace

void CalculatorTourStops::registerStops()
{
    TourStops::add(VTCalculatorViewController::staticMetaObject, calculatorStops());
}
