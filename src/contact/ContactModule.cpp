/*
 * Registers five contact screens with ModuleScreens. Each route ties a module code to a factory
 * that builds the screen from its name, together with its pan type and the side pane to use. Every
 * factory here ignores its second argument.
 */
#include "contact/ContactModule.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "contact/AboutUsViewController.h"
#include "contact/FeedbackViewController.h"
#include "contact/IntroductionViewController.h"
#include "contact/Tel_List_ViewController.h"
#include "contact/VTInsureTelViewController.h"
#include "widgets/Touch.h"

namespace {

using Pane = ModuleScreens::Pane;

} // namespace

void ContactModule::registerModule()
{
    // The directory shares the store city pane; a city chosen there reloads it.
    ModuleScreens::addRoute(
        {.code = ModuleCode::TelList,
         .screen = [](const QString &name, const QString &) { return new Tel_List_ViewController(name); },
         .panType = PanType::Both,
         .pane = Pane::Cities,
         .launchPane = Pane::Cities,
         .typeRigt = 0});
    // The insurance numbers, feedback and about routes each get only the left pan and no side
    // pane.
    ModuleScreens::addRoute(
        {.code = ModuleCode::InsuranceTel,
         .screen = [](const QString &name, const QString &) { return new VTInsureTelViewController(name); },
         .panType = PanType::LeftOnly,
         .pane = Pane::None});
    // At start-up the introduction comes with the category pane; chosen from
    // the menu it leaves the pane as it is.
    ModuleScreens::addRoute(
        {.code = ModuleCode::Introduction,
         .screen = [](const QString &name, const QString &) { return new IntroductionViewController(name); },
         .panType = PanType::LeftOnly,
         .pane = Pane::None,
         .launchPane = Pane::Categories});
    // The name is passed through as given. An empty name makes the screen take its title from the
    // session.
    ModuleScreens::addRoute(
        {.code = ModuleCode::Feedback,
         .screen = [](const QString &name, const QString &) { return new FeedbackViewController(name); },
         .panType = PanType::LeftOnly,
         .pane = Pane::None});
    ModuleScreens::addRoute(
        {.code = ModuleCode::About,
         .screen = [](const QString &name, const QString &) { return new AboutUsViewController(name); },
         .panType = PanType::LeftOnly,
         .pane = Pane::None});
}
