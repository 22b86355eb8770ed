/*
 * Registers the question list's tour stops. They open the keyboard with a typed question, then
 * clear it and open a thread, preferring one that has replies. Next they open the reply keyboard
 * in that thread, and finally close it and go back.
 */
#include "tour/consult/ConsultTourStops.h"

#include "consult/QuestionDetail.h"
#include "consult/VT_ReAdvisory_ViewController.h"
#include "consult/Vt_Answer_ViewController.h"
#include "tour/TourStops.h"
#include "widgets/GrowingTextView.h"

namespace {

QList<TourStop> questionStops()
{
    return {
        {QStringLiteral("keyboard"), TourStops::kSlideMs,
         [](ViewController *top) {
             auto *list = qobject_cast<VT_ReAdvisory_ViewController *>(top);
             if (!list)
                 return;
             list->showKeyboard();
             list->textField()->insertPlainText(QStringLiteral("请问首保需要提前几天预约？"));
         }},
        {QStringLiteral("thread"), TourStops::kAnswerMs,
         [](ViewController *top) {
             auto *list = qobject_cast<VT_ReAdvisory_ViewController *>(top);
             if (!list)
                 return;
             list->dismissKeyboard();
             list->textField()->clear();
             // A thread with answers shows more than an empty one.
             int row = 0;
             // The first question with a reply count above zero is chosen. If none has replies,
             // row stays 0.
             for (int i = 0; i < list->count(); ++i) {
                 if (list->modelAt(i)->reply_total().toInt() > 0) {
                     row = i;
                     break;
                 }
             }
             // On an empty list, no thread is opened, and the thread stops that follow do nothing
             // because their cast fails.
             if (list->count() > 0)
                 list->openQuestion(row);
         }},
        {QStringLiteral("reply-keyboard"), TourStops::kSlideMs,
         [](ViewController *top) {
             if (auto *thread = qobject_cast<Vt_Answer_ViewController *>(top))
                 thread->answerBtnPressed();
         }},
        {QString(), TourStops::kSlideMs,
         [](ViewController *top) {
             // The keyboard is closed first, then the back stop runs whether or not the thread
             // cast succeeded.
             if (auto *thread = qobject_cast<Vt_Answer_ViewController *>(top))
                 thread->dismissKeyboard();
             TourStops::goBack(top);
         }},
    };
}

} // namespace

void ConsultTourStops::registerStops()
{
    TourStops::add(VT_ReAdvisory_ViewController::staticMetaObject, questionStops());
}
