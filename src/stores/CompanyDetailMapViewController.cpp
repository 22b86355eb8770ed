/*
 * Shows one store on the map, opened from a store detail screen. initWithModel sets the store,
 * places its pin, turns user tracking off and centres on the pin at kSpan without animation.
 * viewDidLoad centres again and sets container panning to None. backBtnPressed sets panning back
 * to LeftOnly before the base class leaves. Directions are offered only for a store with a
 * position.
 */
#include "stores/CompanyDetailMapViewController.h"

#include "stores/MapView.h"
#include "stores/StoreDetailScreen.h"
#include "util/Notices.h"

CompanyDetailMapViewController::CompanyDetailMapViewController(QWidget *parent)
    : StoreMapScreen(parent)
{
    setObjectName(QStringLiteral("CompanyDetailMapViewController"));
    setBackButtonVisible(true);
    addPositionButtons();
}

CompanyDetailMapViewController::~CompanyDetailMapViewController() = default;

void CompanyDetailMapViewController::initWithModel(const std::shared_ptr<CompanyModel> &model)
{
    // A null model leaves the screen without a store or pin.
    if (!model)
        return;
    setCompanyModel(model);
    addStore(model);
    // Tracking off, so a fix arriving later does not pull the map away from the store.
    mapView()->setUserTracking(false);
    centreOnStore(kSpan, false);
}

void CompanyDetailMapViewController::viewDidLoad()
{
    StoreMapScreen::viewDidLoad();
    // Panning stays None while this screen shows; backBtnPressed restores LeftOnly.
    setContainerPanType(PanType::None);
    // Centres again after the base class's own viewDidLoad, at the same kSpan used for both store
    // and user spans.
    centreOnStore(kSpan, false);
}

void CompanyDetailMapViewController::backBtnPressed()
{
    setContainerPanType(PanType::LeftOnly);
    StoreMapScreen::backBtnPressed();
}

std::shared_ptr<CompanyModel> CompanyDetailMapViewController::directionsTarget()
{
    // A store without a position gives no target. The user is told through the notice instead, and
    // the caller gets null.
    if (companyModel() && companyModel()->hasPosition())
        return companyModel();
    Notices::show(QString::fromUtf8(StoreDetailScreen::kEmptyDetail));
    return nullptr;
}
