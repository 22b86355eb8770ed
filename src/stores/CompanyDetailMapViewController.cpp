#include "stores/CompanyDetailMapViewController.h"

#include "app/RSwipeViewController.h"
#include "stores/MapView.h"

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
