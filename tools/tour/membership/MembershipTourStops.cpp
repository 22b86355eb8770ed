/*
 * Registers tour stops for two membership screens. On the invitation screen they apply, type a
 * name and phone number, submit, and show the call sheet on the status screen, then cancel it. On
 * the status screen they push the plain card screen and pop it again. All the stops cast the
 * screen passed in, so each acts only on the screen it expects.
 */
#include "tour/membership/MembershipTourStops.h"

#include "app/ModuleScreens.h"
#include "app/NavigationController.h"
#include "app/VIPStatusFields.h"
#include "membership/VIPApplyViewController.h"
#include "membership/VIPCardViewController.h"
#include "membership/VIPInfoViewController.h"
#include "membership/VTVIPViewController.h"
#include "platform/ActionSheet.h"
#include "service/CommUtils.h"
#include "service/CurrentSession.h"
#include "service/UserModel.h"
#include "tour/TourStops.h"

#include <QJsonValue>
#include <QLineEdit>
#include <QPushButton>

namespace {

void closeSheets()
{
    for (ActionSheet *sheet : ActionSheet::visibleSheets())
        sheet->clickButton(sheet->cancelButtonIndex());
}

QList<TourStop> invitationStops()
{
    constexpr int slide = TourStops::kSlideMs;
    return {
        {QStringLiteral("application"), TourStops::kAnswerMs,
         [](ViewController *top) {
             if (auto *invitation = qobject_cast<VIPApplyViewController *>(top))
                 invitation->applyPressed();
         }},
        {QStringLiteral("application-typing"), slide,
         [](ViewController *top) {
             auto *form = qobject_cast<VTVIPViewController *>(top);
             // Typing is skipped unless the application form is shown.
             if (!form || !form->isFormShown())
                 return;
             form->vtNameTextField()->setText(QStringLiteral("王小鹿"));
             // Focus moves to the phone field before its text is set, so the picture shows it as
             // the active field.
             form->vtTelTextField()->setFocus(Qt::MouseFocusReason);
             form->vtTelTextField()->setText(QStringLiteral("13800138000"));
         }},
        // Sent: the status screen says it was submitted.
        {QStringLiteral("submitted"), 2 * TourStops::kAnswerMs,
         [](ViewController *top) {
             if (auto *form = qobject_cast<VTVIPViewController *>(top)) {
                 form->endEditing();
                 form->submitApplication();
             }
         }},
        {QStringLiteral("submitted-call"), slide,
         [](ViewController *top) {
             auto *info = qobject_cast<VIPInfoViewController *>(top);
             // The call is made only when the info screen has a phone button.
             if (info && info->telButton())
                 info->telephone();
         }},
        {QString(), 0, [](ViewController *) { closeSheets(); }},
    };
}

// The member's card, then the plain card a card-only programme shows
// instead (the demo programme is not one).
QList<TourStop> statusStops()
{
    return {
        {QStringLiteral("plain-card"), TourStops::kSlideMs,
         [](ViewController *top) {
             NavigationController *navigation = top->navigationController();
             // With no signed-in user, the card screen gets an empty name.
             UserModel *user = CurrentSession::userModel();
             if (navigation)
                 navigation->pushViewController(
                     ModuleScreens::create(ModuleScreens::Screen::VIPCard, user ? user->Vip_Name() : QString()), true);
         }},
        {QString(), TourStops::kSlideMs,
         [](ViewController *top) {
             if (NavigationController *navigation = top->navigationController())
                 navigation->popViewControllerAnimated(true);
         }},
    };
}

} // namespace

void MembershipTourStops::registerStops()
{
    TourStops::add(VIPApplyViewController::staticMetaObject, invitationStops());
    TourStops::add(VIPInfoViewController::staticMetaObject, statusStops());
}
