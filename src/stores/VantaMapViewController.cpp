/*
 * Puts every store of the shared StoreLists as a pin on the map it inherits from StoreMapScreen,
 * and centres on the first store that has a position. It adds a list button before the position
 * buttons. Taps go back to the StoresInfoViewController set as delegate: the list button asks it
 * to remove this screen, and a callout's detail button asks it to open that store. A picked pin
 * becomes companyModel, which directionsTarget prefers over the first store with a position.
 */
#include "stores/VantaMapViewController.h"

#include "stores/StoreLists.h"
#include "app/RSwipeViewController.h"
#include "stores/MapIcons.h"
#include "stores/MapView.h"
#include "stores/StoresInfoViewController.h"
#include "util/Notices.h"

#include <QPushButton>

VantaMapViewController::VantaMapViewController(QWidget *parent)
    : StoreMapScreen(parent)
{
    setObjectName(QStringLiteral("VantaMapViewController"));
    mapView()->setCalloutHasDetailButton(true);
    connect(mapView(), &MapView::calloutAccessoryTapped, this, &VantaMapViewController::calloutAccessoryTapped);
    // Added before addPositionButtons, so it is the leftmost button of the bar.
    m_listButton = addToolButton(QStringLiteral("列表"), int(MapIcons::Button::List));
    connect(m_listButton, &QPushButton::clicked, this, &VantaMapViewController::listPressed);
    addPositionButtons();

    const QList<std::shared_ptr<CompanyModel>> stores = StoreLists::sharedInstance()->CompanyArray();
    for (const std::shared_ptr<CompanyModel> &store : stores)
        addStore(store);
    // Each opening starts afresh on the nearest store (a store without a
    // position is never the nearest).
    if (std::shared_ptr<CompanyModel> nearest = nearestPlaced(stores)) {
        setCompanyModel(nearest);
        centreOnStore(kOpeningSpan, false);
    }
}

std::shared_ptr<CompanyModel> VantaMapViewController::nearestPlaced(const QList<std::shared_ptr<CompanyModel>> &stores)
{
    // This depends on the list order. With stores sorted nearest first, the first store with a
    // position is the nearest one that can be shown.
    for (const std::shared_ptr<CompanyModel> &store : stores)
        if (store->hasPosition())
            return store;
    return nullptr;
}

VantaMapViewController::~VantaMapViewController() = default;

void VantaMapViewController::setDelegate(StoresInfoViewController *delegate)
{
    m_delegate = delegate;
}

StoresInfoViewController *VantaMapViewController::delegate() const
{
    return m_delegate;
}

void VantaMapViewController::viewDidLoad()
{
    StoreMapScreen::viewDidLoad();
    // Keeps the right-hand pane from being swiped in while the map is up; removeSelf restores both
    // directions.
    setContainerPanType(PanType::LeftOnly);
    // The span fits the map's size once it has one.
    centreOnStore(kOpeningSpan, false);
}

void VantaMapViewController::btnIsPressend()
{
    if (RSwipeViewController *swipe = swipeViewController()) {
        swipe->setPanType(PanType::LeftOnly);
        swipe->showLeftViewController();
    }
}

void VantaMapViewController::listPressed()
{
    if (m_delegate)
        m_delegate->removeSelf();
}

void VantaMapViewController::calloutAccessoryTapped(MapAnnotation *annotation)
{
    setContainerPanType(PanType::LeftOnly);
    // Matches the tapped annotation against the markers by address. An unknown annotation, or a
    // missing delegate, does nothing.
    for (const std::shared_ptr<CityAnnotation> &marker : Modelarray())
        if (marker.get() == annotation && m_delegate)
            m_delegate->selectShopWithModel(marker->comModel());
}

std::shared_ptr<CompanyModel> VantaMapViewController::directionsTarget()
{
    const QList<std::shared_ptr<CompanyModel>> stores = StoreLists::sharedInstance()->CompanyArray();
    // The store picked, else the nearest; none for an empty list or when no
    // store has a position.
    const std::shared_ptr<CompanyModel> target =
        stores.isEmpty() ? nullptr : (companyModel() ? companyModel() : nearestPlaced(stores));
    if (!target) {
        Notices::show(QString::fromUtf8(kNoStoreNearby));
        return nullptr;
    }
    return target;
}

void VantaMapViewController::storePicked(const std::shared_ptr<CompanyModel> &store)
{
    // Makes the picked pin's store the target of directions.
    setCompanyModel(store);
}
