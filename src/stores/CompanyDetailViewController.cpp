/*
 * Store detail screen for a store known only by its short BaseShopModel record, set through
 * setBaseModel. Name and id come from that record, or empty strings when none is set. The address
 * always leads to a CompanyDetailMapViewController. That map gets a fresh CompanyModel with the
 * record's name and the loaded detail's coordinates.
 */
#include "stores/CompanyDetailViewController.h"

#include "app/NavigationController.h"
#include "stores/CompanyDetailMapViewController.h"
#include "stores/CompanyModel.h"

CompanyDetailViewController::CompanyDetailViewController(QWidget *parent)
    : StoreDetailScreen(parent)
{
    setObjectName(QStringLiteral("CompanyDetailViewController"));
}

CompanyDetailViewController::~CompanyDetailViewController() = default;

QString CompanyDetailViewController::storeName() const
{
    // Empty when no base model has been set; the base class then gets an empty name.
    return m_baseModel ? m_baseModel->shopname() : QString();
}

QString CompanyDetailViewController::storeId() const
{
    return m_baseModel ? m_baseModel->shopid() : QString();
}

void CompanyDetailViewController::addressPressed()
{
    NavigationController *navigation = navigationController();
    // Without a navigation controller nothing opens.
    if (!navigation)
        return;
    // The store as the map needs it: the short record's name, the detail's
    // position (0 while the detail has not arrived).
    auto store = std::make_shared<CompanyModel>();
    store->setName(storeName());
    // When shopDetail is null the coordinates stay as the new model leaves them. The map then has
    // no position and directions show the notice.
    if (const ShopDetailModel *detail = shopDetail()) {
        store->setLatitude(detail->latitude());
        store->setLongitude(detail->longitude());
    }
    // The map is made without a parent and handed to the navigation controller by the push.
    auto *map = new CompanyDetailMapViewController;
    map->initWithModel(store);
    navigation->pushViewController(map, true);
}
