/*
 * Builds extra tour stops for the article list, the question list and the loan calculator by
 * driving their screens with synthetic mouse and key events and with direct calls. forScreen picks
 * a list by the screen's class and returns none for any other screen. Each stop's action checks
 * the class of the top screen again and leaves the screen as it is when the class doesn't match or
 * there is nothing to open. The settle times give how long to wait after a stop; the unnamed stops
 * only act, returning to the module's first screen.
 */
#include "app/TourStops.h"

#include "app/BaseViewController.h"
#include "app/NavigationController.h"
#include "calculator/CalcTableView.h"
#include "calculator/OutViewController.h"
#include "calculator/VTCalculatorViewController.h"
#include "consult/VT_ReAdvisory_ViewController.h"
#include "consult/QuestionDetail.h"
#include "consult/Vt_Answer_ViewController.h"
#include "content/ArticleImageVew.h"
#include "content/ArticleListViewController.h"
#include "content/RWebViewController.h"
#include "widgets/GrowingTextView.h"
#include "widgets/ScrollTableView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int kSlideMs = 700;       // a push or pop plus a margin
constexpr int kAnswerMs = 1500;     // a demo platform answer and its drawing
constexpr int kFirstPageMs = 3500;  // the web view module's first page

void mouse(QWidget *target, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons)
{
    // A move carries no triggering button, while a press or release names the left button;
    // `buttons` is the state held afterwards, empty on release.
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    // Delivered synchronously, so the target has handled the event when the call returns.
    QApplication::sendEvent(target, &event);
}

void tap(QWidget *target, const QPoint &at)
{
    mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void tap(QWidget *target) { tap(target, target->rect().center()); }

// A finger moving up by dy points.
void dragUp(QWidget *target, const QPointF &from, int dy)
{
    mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The first move is 8 points from the press, then steps of 20, ending exactly at dy. Example:
    // dy 148 moves to 8, 28 and so on to 128, then 148.
    for (int moved = 8; moved < dy; moved += 20)
        mouse(target, QEvent::MouseMove, from - QPointF(0, moved), Qt::LeftButton);
    mouse(target, QEvent::MouseMove, from - QPointF(0, dy), Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, from - QPointF(0, dy), Qt::NoButton);
}

void type(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        // Digits map to Qt::Key_0 through Qt::Key_9; any other character sends its UTF-16 code as
        // the key, with the character itself as the event text.
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// Back to the module's first screen through the screen's own back button,
// which also leaves the container's pan type as the first screen wants it.
void goBack(ViewController *top)
{
    NavigationController *navigation = top ? top->navigationController() : nullptr;
    auto *screen = qobject_cast<BaseViewController *>(top);
    // Acts only on a BaseViewController above the stack's root; on the root screen nothing
    // happens.
    if (navigation && screen && navigation->topViewController() != navigation->rootViewController())
        screen->backBtnPressed();
}

QList<TourStop> articleStops()
{
    return {
        {QStringLiteral("next-page"), kAnswerMs,
         [](ViewController *top) {
             auto *list = qobject_cast<ArticleListViewController *>(top);
             if (!list || !list->isHasMore())
                 return;
             ScrollTableView *table = list->tableView();
             table->setContentOffsetY(table->maxOffsetY());
             // With the list scrolled to the bottom, the drag pulls up 8 + 2 * 70 = 148 points.
             dragUp(table, QPointF(160, 300), 8 + 2 * 70);
         }},
        {QStringLiteral("reader"), kFirstPageMs,
         [](ViewController *top) {
             auto *list = qobject_cast<ArticleListViewController *>(top);
             if (!list || list->count() == 0)
                 return;
             list->tableView()->setContentOffsetY(0);
             list->openReader(0);
         }},
        {QStringLiteral("picture"), kAnswerMs,
         [](ViewController *top) {
             auto *reader = qobject_cast<RWebViewController *>(top);
             if (!reader || !reader->rWebView())
                 return;
             // Clicks the first link whose address ends in .jpg or .png, when the page has one.
             reader->rWebView()->runJavaScript(QStringLiteral(
                 "(function(){var a=document.querySelector('a[href$=\".jpg\"],a[href$=\".png\"]');if(a)a.click();})()"));
         }},
        {QString(), kSlideMs,
         [](ViewController *top) {
             // The article picture view, when there is one, gets a tap before the reader is left
             // through its back button.
             if (auto *reader = qobject_cast<RWebViewController *>(top); reader && reader->articleView())
                 reader->articleView()->tap();
             goBack(top);
         }},
    };
}

QList<TourStop> questionStops()
{
    return {
        {QStringLiteral("keyboard"), kSlideMs,
         [](ViewController *top) {
             auto *list = qobject_cast<VT_ReAdvisory_ViewController *>(top);
             if (!list)
                 return;
             list->showKeyboard();
             // A sample question fills the field, so the picture shows the keyboard with text in
             // it.
             list->textField()->insertPlainText(QStringLiteral("请问首保需要提前几天预约？"));
         }},
        {QStringLiteral("thread"), kAnswerMs,
         [](ViewController *top) {
             auto *list = qobject_cast<VT_ReAdvisory_ViewController *>(top);
             if (!list)
                 return;
             list->dismissKeyboard();
             list->textField()->clear();
             // A thread with answers shows more than an empty one.
             int row = 0;
             // Picks the first question whose reply_total reads above zero, and row 0 when none
             // does. Example: totals "0", "3", "1" give row 1.
             for (int i = 0; i < list->count(); ++i) {
                 if (list->modelAt(i)->reply_total().toInt() > 0) {
                     row = i;
                     break;
                 }
             }
             // An empty list opens nothing.
             if (list->count() > 0)
                 list->openQuestion(row);
         }},
        {QStringLiteral("reply-keyboard"), kSlideMs,
         [](ViewController *top) {
             if (auto *thread = qobject_cast<Vt_Answer_ViewController *>(top))
                 thread->answerBtnPressed();
         }},
        {QString(), kSlideMs,
         [](ViewController *top) {
             if (auto *thread = qobject_cast<Vt_Answer_ViewController *>(top))
                 thread->dismissKeyboard();
             goBack(top);
         }},
    };
}

// Rows of the loan table: price, ratio, term, the taxes, the insurance.
constexpr int kTermRow = 3;
constexpr int kTaxRow = 4;
constexpr int kInsuranceRow = 5;

void tapCalculatorRow(ViewController *top, int row)
{
    auto *calc = qobject_cast<VTCalculatorViewController *>(top);
    // Rows past the end are ignored; the tap lands 20 points in from the left, half way down the
    // row.
    if (!calc || calc->inputRows().size() <= row)
        return;
    QWidget *target = calc->inputRows().at(row);
    tap(target, QPoint(20, target->height() / 2));
}

QList<TourStop> calculatorStops()
{
    return {
        {QStringLiteral("price"), kSlideMs,
         [](ViewController *top) {
             auto *calc = qobject_cast<VTCalculatorViewController *>(top);
             if (!calc || !calc->textField_TFull())
                 return;
             QLineEdit *field = calc->textField_TFull();
             // MouseFocusReason keeps the shell's focus filter from marking this as keyboard
             // focus, so the picture shows no ring.
             field->setFocus(Qt::MouseFocusReason);
             tap(field);
             // The current text is selected so the typed digits replace it.
             field->selectAll();
             type(field, QStringLiteral("150000"));
         }},
        {QStringLiteral("loan"), kSlideMs,
         [](ViewController *top) {
             if (auto *calc = qobject_cast<VTCalculatorViewController *>(top)) {
                 QWidget *content = calc->contentView();
                 // Taps the middle of the content, 6 points above its bottom edge, before the loan
                 // button is pressed.
                 tap(content, QPoint(content->width() / 2, content->height() - 6));
                 tap(calc->TCreditBtn());
             }
         }},
        {QStringLiteral("term-list"), kSlideMs, [](ViewController *top) { tapCalculatorRow(top, kTermRow); }},
        {QStringLiteral("tax-breakdown"), kSlideMs,
         [](ViewController *top) {
             // Popups left open by the term-list stop are dismissed before the tax row is tapped.
             for (OutViewController *popup : top->findChildren<OutViewController *>())
                 popup->dismiss();
             tapCalculatorRow(top, kTaxRow);
         }},
        {QString(), kSlideMs, [](ViewController *top) { goBack(top); }},
        {QStringLiteral("insurance-breakdown"), kSlideMs,
         [](ViewController *top) { tapCalculatorRow(top, kInsuranceRow); }},
        {QString(), kSlideMs, [](ViewController *top) { goBack(top); }},
    };
}

} // namespace

QList<TourStop> TourStops::forScreen(ViewController *screen)
{
    // qobject_cast also matches derived classes, so a subclass gets its base's stops; the checks
    // run in this order.
    if (qobject_cast<ArticleListViewController *>(screen))
        return articleStops();
    if (qobject_cast<VT_ReAdvisory_ViewController *>(screen))
        return questionStops();
    if (qobject_cast<VTCalculatorViewController *>(screen))
        return calculatorStops();
    return {};
}
