#include "membership/MembershipModule.h"

#include "service/UserModel.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "app/VIPStatusFields.h"
#include "membership/VIPApplyViewController.h"
#include "membership/VIPCardViewController.h"
#include "membership/VIPInfoViewController.h"
#include "service/CurrentSession.h"

namespace {

// The status screen for the stored state: the invitation while there is no
// application, else the status and card screen.
ViewController *screenForStatus(const QString &)
{
    UserModel *user = CurrentSession::userModel();
    if (!user || VIPStatusFields::status(*user) == 4)
        return new VIPApplyViewController;
    return new VIPInfoViewController;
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
                             .panType = PanType::LeftOnly,
                             .pane = ModuleScreens::Pane::None});
}
