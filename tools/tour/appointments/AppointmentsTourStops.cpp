/*
 * Registers the booking form's tour stops. They open the date panel and narrow it to dates only,
 * choose a time and an item, and visit the empty history. Next they pick a store from the sheet,
 * show both help screens, fill in and send the form, and wait for the calendar offer. Each later
 * history visit returns to the form. A ready check keeps asking the history until the booking
 * shows as confirmed. The last stop pushes the store's own booking form and backs out of it.
 */
#include "tour/appointments/AppointmentsTourStops.h"

#include "app/NavigationController.h"
#include "app/OutViewController.h"
#include "appointments/AdvisorHistoryModel.h"
#include "appointments/AdvisorHistoryViewController.h"
#include "appointments/DatePickerPanel.h"
#include "appointments/ShopWantViewController.h"
#include "appointments/WantAdvisorViewController.h"
#include "platform/ActionSheet.h"
#include "stores/CompanyModel.h"
#include "stores/ShopDetailViewController.h"
#include "tour/TourStops.h"
#include "widgets/GrowingTextView.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

namespace {

WantAdvisorViewController *form(ViewController *top)
{
    // Only the screen passed in is cast, not the navigation top, so these stops act only while the
    // booking form itself is handed in.
    return qobject_cast<WantAdvisorViewController *>(top);
}

void closeSheets()
{
    // Each visible action sheet is closed through its own cancel button, so no choice is made on
    // it.
    for (ActionSheet *sheet : ActionSheet::visibleSheets())
        sheet->clickButton(sheet->cancelButtonIndex());
}

QList<TourStop> bookingStops()
{
    constexpr int slide = TourStops::kSlideMs;
    return {
        {QStringLiteral("date-panel"), slide,
         [](ViewController *top) {
             if (auto *f = form(top))
                 f->dateBtnPressed();
         }},
        {QStringLiteral("date-only"), slide,
         [](ViewController *top) {
             // This changes only the panel's mode, so the next picture shows the date-only picker.
             if (auto *f = form(top))
                 f->datePanel()->setMode(DatePickerPanel::Mode::Date);
         }},
        {QStringLiteral("items"), slide,
         [](ViewController *top) {
             if (auto *f = form(top)) {
                 // Tomorrow morning: "now" would be past by the time the form
                 // is sent when the minute turns on the way.
                 f->datePanel()->setDate(QDateTime(QDate::currentDate().addDays(1), QTime(10, 0)));
                 // The done click applies the chosen date before the item list opens.
                 f->datePanel()->doneButton()->click();
                 f->itemBtnPressed();
             }
         }},
        {QStringLiteral("history-empty"), TourStops::kAnswerMs,
         [](ViewController *top) {
             if (auto *f = form(top)) {
                 if (f->itemList())
                     f->itemList()->selectRow(f->itemList()->rowCount() > 1 ? 1 : 0);
                 f->rightBtnPressed();
             }
         }},
        {QString(), slide, [](ViewController *top) { TourStops::goBack(top); }},
        {QStringLiteral("store-sheet"), slide,
         [](ViewController *top) {
             // If the store button is hidden, no sheet opens, and the next stop returns early
             // because storeSheet is null.
             if (auto *f = form(top); f && f->storeButton()->isVisible())
                 f->storeBtnPressed();
         }},
        {QString(), slide,
         [](ViewController *top) {
             auto *f = form(top);
             if (!f || !f->storeSheet())
                 return;
             // The first argument is 1 when the sheet lists more than one city and 0 otherwise,
             // with 0 as the second. confirm then applies the choice to the form.
             f->storeSheet()->didSelectRow(f->storeSheet()->citiesArray().size() > 1 ? 1 : 0, 0);
             f->storeSheet()->confirm();
         }},
        {QStringLiteral("store-help"), TourStops::kAnswerMs,
         [](ViewController *top) {
             if (auto *f = form(top))
                 f->storeHelpPressed();
         }},
        {QString(), slide, [](ViewController *top) { TourStops::goBack(top); }},
        {QStringLiteral("item-help"), TourStops::kAnswerMs,
         [](ViewController *top) {
             if (auto *f = form(top))
                 f->itemHelpPressed();
         }},
        {QString(), slide, [](ViewController *top) { TourStops::goBack(top); }},
        {QStringLiteral("filled"), slide,
         [](ViewController *top) {
             if (auto *f = form(top)) {
                 f->nameField()->setText(QStringLiteral("李明"));
                 f->mobileField()->setText(QStringLiteral("13912345678"));
                 f->peopleField()->setText(QStringLiteral("2"));
                 f->remarksView()->setText(QStringLiteral("上午十点左右到店，顺便检查空调。"));
             }
         }},
        {QStringLiteral("booked"), TourStops::kAnswerMs,
         [](ViewController *top) {
             if (auto *f = form(top))
                 f->submitBtnPressed();
         }},
        // The booking's message has gone; the calendar offer follows it.
        {QStringLiteral("booked-calendar"), AppointmentFormViewController::kCalendarOfferDelayMs,
         [](ViewController *) {}},
        {QStringLiteral("history"), TourStops::kAnswerMs,
         [](ViewController *top) {
             // Closing the sheets first removes any calendar offer still open, so the right button
             // reaches the form.
             closeSheets();
             if (auto *f = form(top))
                 f->rightBtnPressed();
         }},
        {QString(), slide, [](ViewController *top) { TourStops::goBack(top); }},
        // scripts/run has the staff desk confirm the booking once the waiting
        // one is pictured; the history is asked again until it shows that.
        {QStringLiteral("history-confirmed"), TourStops::kAnswerMs,
         [](ViewController *top) {
             closeSheets();
             if (auto *f = form(top))
                 f->rightBtnPressed();
         },
         [](ViewController *top) {
             // Off the history screen, nothing is awaited and the check holds at once.
             auto *history = qobject_cast<AdvisorHistoryViewController *>(top);
             if (!history)
                 return true;
             for (int row = 0; row < history->count(); ++row)
                 if (history->modelAt(row)->status() == QStringLiteral("已确认"))
                     return true;
             // Otherwise the history is requested again, and the check reports not ready so that
             // the runner tries again later.
             history->sendRequest();
             return false;
         }},
        {QString(), slide, [](ViewController *top) { TourStops::goBack(top); }},
        {QStringLiteral("store-form"), TourStops::kAnswerMs,
         [](ViewController *top) {
             auto *f = form(top);
             if (!f || !f->navigationController())
                 return;
             // A store model is built from only the current booking's shop id and name, enough to
             // open that shop's booking form.
             auto store = std::make_shared<CompanyModel>();
             store->setId(f->currentModel()->shopid());
             store->setName(f->currentModel()->shopname());
             auto *shopForm = new ShopWantViewController;
             shopForm->initWithModel(store);
             f->navigationController()->pushViewController(shopForm, true);
         }},
        {QString(), slide,
         [](ViewController *top) {
             // Backs out of the pushed shop form, which leaves the booking form on top again.
             if (auto *shopForm = qobject_cast<ShopWantViewController *>(top))
                 shopForm->backBtnPressed();
         }},
    };
}

} // namespace

void AppointmentsTourStops::registerStops()
{
    TourStops::add(WantAdvisorViewController::staticMetaObject, bookingStops());
}
