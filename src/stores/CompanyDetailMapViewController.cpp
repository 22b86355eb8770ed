#include "stores/CompanyDetailMapViewController.h"

#include "app/RSwipeViewController.h"
#include "stores/MapView.h"
#include "stores/StoreDetailScreen.h"
#include "util/CommUtils.h"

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
    if (!model)
        return;
    setCompanyModel(model);
    addStore(model);
    mapView()->setUserTracking(false);
    centreOnStore(kSpan, false);
}

void CompanyDetailMapViewController::viewDidLoad()
{
    StoreMapScreen::viewDidLoad();
    if (RSwipeViewController *swipe = swipeViewController())
        swipe->setPanType(3);
    centreOnStore(kSpan, false);
}

void CompanyDetailMapViewController::backBtnPressed()
{
    if (RSwipeViewController *swipe = swipeViewController())
        swipe->setPanType(1);
    StoreMapScreen::backBtnPressed();
}

std::shared_ptr<CompanyModel> CompanyDetailMapViewController::directionsTarget()
{
    if (companyModel() && companyModel()->hasPosition())
        return companyModel();
    CommUtils::showMessageWithStr(QString::fromUtf8(StoreDetailScreen::kEmptyDetail));
    return nullptr;
}
