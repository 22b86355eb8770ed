#include "accounts/AccountsModule.h"

#include "accounts/VTCertificationViewController.h"
#include "accounts/VTSignInViewController.h"
#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "widgets/Touch.h"

void AccountsModule::registerModule()
{
    ModuleScreens::setFactory(ModuleScreens::Screen::SignIn,
                              [](const QString &) { return new VTSignInViewController; });
    // The menu's account entry opens the login screen itself when nobody
    // is logged in; start-up opens no module for it.
    ModuleScreens::addRoute({.code = ModuleCode::Login,
                             .screen = [](const QString &, const QString &) { return new VTSignInViewController; },
                             .panType = PanType::LeftOnly,
                             .pane = ModuleScreens::Pane::None});
    // At start-up the certification comes with the category pane; chosen
    // from the menu it leaves the pane as it is.
    ModuleScreens::addRoute(
        {.code = ModuleCode::Certification,
         .screen = [](const QString &, const QString &) { return new VTCertificationViewController; },
         .panType = PanType::LeftOnly,
         .pane = ModuleScreens::Pane::None,
         .launchPane = ModuleScreens::Pane::Categories});
}
