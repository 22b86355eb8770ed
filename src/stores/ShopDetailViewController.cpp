/*
 * Shows a store's detail screen built on StoreDetailScreen, adding a booking row and reacting to
 * address and back presses. The booking form comes from a process-wide factory kept in a
 * function-local static; until setBookingFactory gives one, the booking row does nothing. The
 * address opens a map screen only when the screen was entered from the list, and leaving resets
 * the container's pan type by the same entry kind.
 */
#include "stores/ShopDetailViewController.h"

#include "app/NavigationController.h"
#include "stores/CompanyDetailMapViewController.h"
#include "stores/StoreDetailRow.h"

namespace {
// Created on first call, so setting the factory never depends on static initialisation order.
ShopDetailViewController::BookingFactory &bookingFactory()
{
    static ShopDetailViewController::BookingFactory factory;
    return factory;
}
} // namespace

void ShopDetailViewController::setBookingFactory(BookingFactory factory)
{
    bookingFactory() = std::move(factory);
}

bool ShopDetailViewController::hasBookingFactory()
{
    return bool(bookingFactory());
}

ShopDetailViewController::ShopDetailViewController(QWidget *parent)
    : StoreDetailScreen(parent)
{
    setObjectName(QStringLiteral("ShopDetailViewController"));
}

ShopDetailViewController::~ShopDetailViewController() = default;

QString ShopDetailViewController::storeName() const
{
    return m_companyModel ? m_companyModel->name() : QString();
}

QString ShopDetailViewController::storeId() const
{
    return m_companyModel ? m_companyModel->Id() : QString();
}

void ShopDetailViewController::viewDidLoad()
{
    // Only left-edge panning while this screen is shown; backBtnPressed sets it again on leaving.
    setContainerPanType(PanType::LeftOnly);
    StoreDetailScreen::viewDidLoad();
}

void ShopDetailViewController::addTables()
{
    auto *booking = new StoreDetailRow(QString::fromUtf8(kBookingRow));
    booking->setDisclosure(true);
    connect(booking, &StoreDetailRow::clicked, this, &ShopDetailViewController::bookingPressed);
    addTable({booking});
}

void ShopDetailViewController::addressPressed()
{
    if (m_typeEntert != kFromList || !m_companyModel)
        return;
    if (NavigationController *navigation = navigationController()) {
        auto *map = new CompanyDetailMapViewController;
        map->initWithModel(m_companyModel);
        navigation->pushViewController(map, true);
    }
}

void ShopDetailViewController::bookingPressed()
{
    NavigationController *navigation = navigationController();
    if (!navigation || !bookingFactory() || !m_companyModel)
        return;
    // A factory may return null; then nothing is pushed.
    if (ViewController *form = bookingFactory()(m_companyModel))
        navigation->pushViewController(form, true);
}

void ShopDetailViewController::backBtnPressed()
{
    setContainerPanType(m_typeEntert == kFromList ? PanType::Both : PanType::None);
    StoreDetailScreen::backBtnPressed();
}
