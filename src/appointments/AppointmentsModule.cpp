#include "appointments/AppointmentsModule.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "appointments/ShopWantViewController.h"
#include "appointments/WantAdvisorViewController.h"
#include "stores/CompanyModel.h"
#include "stores/ShopDetailViewController.h"

void AppointmentsModule::registerModule()
{
    // At start-up the booking comes with the category pane; chosen from the
    // menu it leaves the pane as it is.
    ModuleScreens::addRoute(
        {.code = ModuleCode::WantAdvisor,
         .screen = [](const QString &name, const QString &) { return new WantAdvisorViewController(name); },
         .panType = PanType::LeftOnly,
         .pane = ModuleScreens::Pane::None,
         .launchPane = ModuleScreens::Pane::Categories});
    // "我要预约" on a store's detail.
    ShopDetailViewController::setBookingFactory([](const std::shared_ptr<CompanyModel> &store) {
        auto *form = new ShopWantViewController;
        form->initWithModel(store);
        return form;
    });
}
