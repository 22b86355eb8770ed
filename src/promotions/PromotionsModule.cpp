#include "promotions/PromotionsModule.h"

#include "app/ModuleCode.h"
#include "app/ModuleScreens.h"
#include "promotions/OfferViewController.h"
#include "widgets/Touch.h"

void PromotionsModule::registerModule()
{
    // Only the left pane opens beside the offers; at start-up they come
    // without a right pane, from the menu they leave it as it is.
    ModuleScreens::addRoute(
        {.code = ModuleCode::Offer,
         .screen = [](const QString &name, const QString &) { return new OfferViewController(name); },
         .panType = PanType::LeftOnly,
         .pane = ModuleScreens::Pane::None,
         .launchPane = ModuleScreens::Pane::None});
}
