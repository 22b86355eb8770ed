/*
 * Registers tour stops for five contact screens. They unfold the second store in the directory,
 * show the call sheet for the first insurance number and cancel it, scroll the introduction to its
 * end, and fill in and send feedback. From the about screen they open and expand help. Each screen
 * gets its own list, keyed on its class.
 */
#include "tour/contact/ContactTourStops.h"

#include "app/NavigationController.h"
#include "contact/AboutUsViewController.h"
#include "contact/FeedbackViewController.h"
#include "contact/HeadView.h"
#include "contact/HelpViewController.h"
#include "contact/IntroductionViewController.h"
#include "contact/Tel_List_ViewController.h"
#include "contact/VTFeedBackViewController.h"
#include "contact/VTInsureTelViewController.h"
#include "platform/ActionSheet.h"
#include "tour/TourStops.h"
#include "widgets/ExpandableTableView.h"
#include "widgets/Touch.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// The item the tour opens the help for.
constexpr const char *kTourHelpItem = "2";

// Only one stop here. It unfolds the header at index 1, and only when there are at least two
// headers.
QList<TourStop> directoryStops()
{
    return {
        {QStringLiteral("second-store"), TourStops::kSlideMs,
         [](ViewController *top) {
             auto *list = qobject_cast<Tel_List_ViewController *>(top);
             if (list && list->headViewArray().size() > 1)
                 list->headViewArray().at(1)->foldBtPressed();
         }},
    };
}

QList<TourStop> insuranceStops()
{
    return {
        {QStringLiteral("call-sheet"), TourStops::kSlideMs,
         [](ViewController *top) {
             // Selecting row 0 opens the call sheet for the picture. The next stop cancels every
             // visible sheet.
             if (auto *list = qobject_cast<VTInsureTelViewController *>(top))
                 list->selectRow(0);
         }},
        {QString(), TourStops::kSlideMs,
         [](ViewController *) {
             for (ActionSheet *sheet : ActionSheet::visibleSheets())
                 sheet->clickButton(sheet->cancelButtonIndex());
         }},
    };
}

QList<TourStop> introductionStops()
{
    return {
        {QStringLiteral("end"), TourStops::kSlideMs,
         [](ViewController *top) {
             if (auto *intro = qobject_cast<IntroductionViewController *>(top)) {
                 QScrollBar *bar = intro->inIntrodectScrollView()->verticalScrollBar();
                 // Scrolls to the bar's maximum, so the picture shows the end of the text.
                 bar->setValue(bar->maximum());
             }
         }},
    };
}

QList<TourStop> feedbackStops()
{
    // The feedback screen holds the form as a child. This lambda returns that form, or null for
    // any other screen, so each stop below skips when it is null.
    auto form = [](ViewController *top) {
        auto *screen = qobject_cast<FeedbackViewController *>(top);
        return screen ? screen->feBKFeedBackViewCon() : nullptr;
    };
    return {
        {QStringLiteral("typing"), TourStops::kSlideMs,
         [form](ViewController *top) {
             if (VTFeedBackViewController *f = form(top)) {
                 f->beginEditing();
                 f->textView()->insertPlainText(QStringLiteral("希望预约保养时可以选择具体的技师，谢谢！"));
             }
         }},
        {QStringLiteral("age-list"), TourStops::kSlideMs,
         [form](ViewController *top) {
             if (VTFeedBackViewController *f = form(top)) {
                 f->endEditing();
                 f->ageButtonPressed();
             }
         }},
        {QStringLiteral("submitted"), TourStops::kSlideMs,
         [form](ViewController *top) {
             if (VTFeedBackViewController *f = form(top)) {
                 // The bracket is chosen in the sheet the last stop showed.
                 if (ActionSheet *sheet = f->ageSheet())
                     sheet->clickButton(2);
                 else
                     f->chooseAge(2);
                 // Sex index 0 is set just before sending, so the form goes out with both choices
                 // made.
                 f->chooseSex(0);
                 f->submitPressed();
             }
         }},
    };
}

QList<TourStop> aboutStops()
{
    return {
        // The booking forms open the help; here the tour opens it itself.
        {QStringLiteral("help"), TourStops::kAnswerMs,
         [](ViewController *top) {
             if (NavigationController *navigation = top->navigationController())
                 navigation->pushViewController(new HelpViewController(QString::fromLatin1(kTourHelpItem)), true);
         }},
        {QStringLiteral("help-more"), TourStops::kSlideMs,
         [](ViewController *top) {
             // Taps row 0 of the help table, only when the help has at least one model.
             if (auto *help = qobject_cast<HelpViewController *>(top); help && help->modelArray().size() > 0)
                 help->tableView()->tapRow(0, 0);
         }},
        {QString(), TourStops::kSlideMs, [](ViewController *top) { TourStops::goBack(top); }},
    };
}

} // namespace

void ContactTourStops::registerStops()
{
    TourStops::add(Tel_List_ViewController::staticMetaObject, directoryStops());
    TourStops::add(VTInsureTelViewController::staticMetaObject, insuranceStops());
    TourStops::add(IntroductionViewController::staticMetaObject, introductionStops());
    TourStops::add(FeedbackViewController::staticMetaObject, feedbackStops());
    TourStops::add(AboutUsViewController::staticMetaObject, aboutStops());
}
