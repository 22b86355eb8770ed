/*
 * Registers the sign-in screen's tour stops. They fill in the sign-in form, walk both registration
 * routes (mobile with its code countdown and keyboard, then email with short and long address
 * suggestions) and finish with the password-recovery screens. Each stop finds its screen through
 * topAs, so it acts on whatever the navigation stack shows. Where an earlier stop failed to open
 * its screen, the cast fails and the stop does nothing. The last stop pops back to the sign-in
 * root.
 */
#include "tour/accounts/AccountsTourStops.h"

#include "accounts/FindPassWordViewController.h"
#include "accounts/FindWithCodeViewController.h"
#include "accounts/ResignViewController.h"
#include "accounts/TelResginViewController.h"
#include "accounts/VTCertificationViewController.h"
#include "accounts/VTLoginViewViewController.h"
#include "accounts/VTSignInViewController.h"
#include "app/NavigationController.h"
#include "tour/TourStops.h"
#include "widgets/Touch.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

// The screen on top of the stack the tour is looking at.
template <typename Screen>
Screen *topAs(ViewController *top)
{
    // With a navigation controller, the stack's top is cast instead of the screen passed in, so a
    // stop reaches screens that earlier stops pushed. It returns null when that top is of another
    // class.
    NavigationController *navigation = top ? top->navigationController() : nullptr;
    return qobject_cast<Screen *>(navigation ? navigation->topViewController() : top);
}

void typeInto(AccountFormViewController *form, QLineEdit *field, const QString &text)
{
    // Editing begins before the text is cleared and typed, so the form is in the state a tap would
    // leave. The clear makes the typed text replace earlier input instead of adding to it.
    form->beginEditing(field);
    field->clear();
    Touch::type(field, text);
}

void backToFirst(ViewController *top)
{
    NavigationController *navigation = top ? top->navigationController() : nullptr;
    if (!navigation)
        return;
    // Editing on the top form ends before the pop, so no editing state is carried over to the root
    // screen.
    if (auto *form = qobject_cast<AccountFormViewController *>(navigation->topViewController()))
        form->endEditing();
    // The pop is unanimated, so code that runs right after it already sees the root on top.
    navigation->popToRootViewControllerAnimated(false);
}

QList<TourStop> signInStops()
{
    constexpr int slide = TourStops::kSlideMs;
    constexpr int answer = TourStops::kAnswerMs;
    return {
        {QStringLiteral("suggestions"), slide,
         [](ViewController *top) {
             if (auto *signIn = topAs<VTSignInViewController>(top))
                 typeInto(signIn, signIn->siEmailTextField(), QStringLiteral("lumen@s"));
         }},
        // A pick completes the address and moves on to the password.
        {QStringLiteral("suggestions-picked"), slide,
         [](ViewController *top) {
             if (auto *signIn = topAs<VTSignInViewController>(top)) {
                 // A suggestion is picked only when the list has more than one entry, and then the
                 // one at index 1. Otherwise the address stays as typed, and the password is still
                 // entered.
                 if (signIn->emailPromptTabView()->count() > 1)
                     signIn->chooseSuggestion(1);
                 Touch::type(signIn->siPasswordTextField(), QStringLiteral("demo123"));
             }
         }},
        {QStringLiteral("register-choice"), slide,
         [](ViewController *top) {
             if (auto *signIn = topAs<VTSignInViewController>(top)) {
                 // The fields are emptied before moving to registration, so the sign-in form holds
                 // no demo input when the tour comes back to it.
                 signIn->endEditing();
                 signIn->siEmailTextField()->clear();
                 signIn->siPasswordTextField()->clear();
                 signIn->registerBtnPressed();
             }
         }},
        {QStringLiteral("register-mobile"), slide,
         [](ViewController *top) {
             if (auto *choice = topAs<ResignViewController>(top))
                 choice->telBtnPressed();
         }},
        {QStringLiteral("register-mobile-countdown"), answer,
         [](ViewController *top) {
             if (auto *tel = topAs<TelResginViewController>(top)) {
                 tel->phoneField()->setText(QStringLiteral("13912345678"));
                 tel->nickField()->setText(QStringLiteral("鹿鸣新车主"));
                 // The phone and nickname are set directly, with no typing, and then the code is
                 // requested. The stop waits kAnswerMs, not a slide, for the server's answer and
                 // the countdown.
                 tel->codeButtonPressed();
             }
         }},
        {QStringLiteral("register-mobile-keyboard"), slide,
         [](ViewController *top) {
             if (auto *tel = topAs<TelResginViewController>(top))
                 tel->beginEditing(tel->passwordField());
         }},
        {QString(), slide,
         [](ViewController *top) {
             // This stop has no name. It only returns to the registration choice so that the next
             // stop can take the email route.
             if (auto *tel = topAs<TelResginViewController>(top))
                 tel->backBtnPressed();
         }},
        {QStringLiteral("register-email"), slide,
         [](ViewController *top) {
             if (auto *choice = topAs<ResignViewController>(top))
                 choice->emailBtnPressed();
         }},
        {QStringLiteral("register-email-suggestions"), slide,
         [](ViewController *top) {
             if (auto *email = topAs<VTLoginViewViewController>(top))
                 typeInto(email, email->loEmailTextField(), QStringLiteral("lumen"));
         }},
        {QStringLiteral("register-email-suggestions-long"), slide,
         [](ViewController *top) {
             // A much longer address than in the stop before, so the suggestion list is shown with
             // long entries.
             if (auto *email = topAs<VTLoginViewViewController>(top))
                 typeInto(email, email->loEmailTextField(), QStringLiteral("service.department.lumen.motors"));
         }},
        {QStringLiteral("find-password"), slide,
         [](ViewController *top) {
             backToFirst(top);
             // topAs reads the stack again after backToFirst, so forgot-password is pressed on the
             // sign-in root.
             if (auto *signIn = topAs<VTSignInViewController>(top))
                 signIn->forgetBtnPressed();
         }},
        {QStringLiteral("find-password-code"), slide + answer,
         [](ViewController *top) {
             if (auto *find = topAs<FindPassWordViewController>(top)) {
                 find->textField()->setText(QStringLiteral("13800138000"));
                 find->NextBtnAction();
             }
         }},
        {QString(), slide, [](ViewController *top) { backToFirst(top); }},
    };
}

} // namespace

void AccountsTourStops::registerStops()
{
    // Keyed on the sign-in class, so any subclass screen gets these stops too, through inherits.
    TourStops::add(VTSignInViewController::staticMetaObject, signInStops());
}
