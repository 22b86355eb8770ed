#include "membership/MembershipModule.h"

#include "accounts/UserModel.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/NavigationController.h"
#include "app/TourStops.h"
#include "app/VIPStatusFields.h"
#include "membership/VIPApplyViewController.h"
#include "membership/VIPCardViewController.h"
#include "membership/VIPInfoViewController.h"
#include "membership/VTVIPViewController.h"
#include "platform/ActionSheet.h"
#include "util/CommUtils.h"

#include <QJsonValue>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The status screen for the stored state: the invitation while there is no
// application, else the status and card screen.
ViewController *screenForStatus(const QString &)
{
    UserModel *user = CommUtils::userModel();
    if (!user || VIPStatusFields::status(*user) == 4)
        return new VIPApplyViewController;
    return new VIPInfoViewController;
}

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
             if (!form || !form->isFormShown())
                 return;
             form->vtNameTextField()->setText(QStringLiteral("王小鹿"));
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
             UserModel *user = CommUtils::userModel();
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

void MembershipModule::registerModule()
{
    ModuleScreens::setFactory(ModuleScreens::Screen::VIPCard,
                              [](const QString &name) { return new VIPCardViewController(name); });
    ModuleScreens::setFactory(ModuleScreens::Screen::VIPApply,
                              [](const QString &) { return new VIPApplyViewController; });
    ModuleScreens::setFactory(ModuleScreens::Screen::VIPInfo,
                              [](const QString &) { return new VIPInfoViewController; });
    // The menu's VIP entry decides by the membership type and the login itself;
    // by code alone the stored status picks the screen. Start-up opens none.
    ModuleScreens::addRoute({.code = ModuleCode::Vip,
                             .screen = [](const QString &name, const QString &) { return screenForStatus(name); },
                             .panType = 1,
                             .pane = ModuleScreens::Pane::None});
    TourStops::add(VIPApplyViewController::staticMetaObject, invitationStops());
    TourStops::add(VIPInfoViewController::staticMetaObject, statusStops());
}
