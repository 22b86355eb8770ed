/*
 * A store map screen. The constructor builds the map view and a toolbar and wires the map's
 * location and selection signals. Stores join as red pins through addStore, and buttons are added
 * through addToolButton. m_mode 0 is store mode: selecting a pin turns it green and passes its
 * store to storePicked. Mode 1 is my-position mode, where pin selection is ignored. Actions that
 * need the user's position set a waiting flag when there is no fix yet, and the next location
 * update resumes them. Each fix is also written to KnownPosition.
 */
#include "stores/StoreMapScreen.h"

#include "stores/KnownPosition.h"
#include "platform/AlertView.h"
#include "platform/LocationProvider.h"
#include "platform/UrlOpener.h"
#include "service/NetURL.h"
#include "stores/MapIcons.h"
#include "stores/MapView.h"
#include "util/Notices.h"
#include "widgets/Palette.h"

#include <QPushButton>
#include <cmath>

namespace {
constexpr double kEpsilon = 0.000001;

// Treats |v| < 1e-6 as zero. Coordinates (0, 0) stand for "no fix yet".
bool isZero(double v)
{
    return v > -kEpsilon && v < kEpsilon;
}
} // namespace

StoreMapScreen::StoreMapScreen(QWidget *parent)
    : BaseViewController(parent)
{
    setTitleText(QString::fromUtf8(kTitle));
    m_mapView = new MapView(contentView());
    m_mapView->setCalloutHasDetailButton(false);
    connect(m_mapView, &MapView::didUpdateUserLocation, this, &StoreMapScreen::mapViewDidUpdateUserLocation);
    connect(m_mapView, &MapView::didFailToLocateUser, this, &StoreMapScreen::mapViewDidFailToLocateUser);
    connect(m_mapView, &MapView::didSelectAnnotation, this, &StoreMapScreen::mapViewDidSelectAnnotation);
    connect(m_mapView, &MapView::didDeselectAnnotation, this, &StoreMapScreen::mapViewDidDeselectAnnotation);

    m_toolbar = new QWidget(contentView());
    m_toolbar->setObjectName(QStringLiteral("MapToolbar"));
    m_toolbar->setAttribute(Qt::WA_StyledBackground);
    m_toolbar->setStyleSheet(QStringLiteral(
        "#MapToolbar { background: rgba(255, 255, 255, 235); border-top: 1px solid #D5D8DD; }"
        "#MapToolbar QPushButton { border: none; background: transparent; color: #1F4E8C; font-size: 11px; }"
        "#MapToolbar QPushButton:pressed { background: #E6EDF7; }"));
    // Tracking is off when a map opens: the map neither asks for the user's
    // position nor reports one (nor a failure) until my position or
    // directions asks for it.
    m_mapView->setUserTracking(false);
}

StoreMapScreen::~StoreMapScreen() = default;

QPushButton *StoreMapScreen::addToolButton(const QString &text, int kind)
{
    auto *button = new QPushButton(m_toolbar);
    button->setText(text);
    // The icon is drawn at 40 pixels and shown at 20 by 20.
    button->setIcon(QIcon(MapIcons::button(MapIcons::Button(kind), 40, Palette::kBrand)));
    button->setIconSize(QSize(20, 20));
    m_toolButtons.append(button);
    // Laying out again on each addition splits the toolbar among all the buttons added so far.
    layoutScreen();
    return button;
}

void StoreMapScreen::addPositionButtons()
{
    m_myPositionButton = addToolButton(QStringLiteral("我的位置"), int(MapIcons::Button::MyPosition));
    connect(m_myPositionButton, &QPushButton::clicked, this, &StoreMapScreen::myPosition);
    m_backToStoreButton = addToolButton(QStringLiteral("返回门店"), int(MapIcons::Button::Store));
    connect(m_backToStoreButton, &QPushButton::clicked, this, &StoreMapScreen::backToStore);
    m_directionsButton = addToolButton(QStringLiteral("路线"), int(MapIcons::Button::Directions));
    connect(m_directionsButton, &QPushButton::clicked, this, &StoreMapScreen::directions);
}

void StoreMapScreen::addStore(const std::shared_ptr<CompanyModel> &store)
{
    // A store without a position gets no pin and is left out of m_Modelarray, so it can never be
    // picked on the map.
    if (!store->hasPosition())
        return;
    // CityAnnotation takes the longitude first, then the latitude.
    auto annotation = std::make_shared<CityAnnotation>(store->longitude(), store->latitude());
    annotation->setTitle(store->name());
    annotation->setComModel(store);
    m_Modelarray.append(annotation);
    m_mapView->addAnnotation(annotation, MapIcons::kRed);
}

void StoreMapScreen::centreOnStore(double span, bool animated)
{
    // With no store, or one without a position, the region stays as it is.
    if (!m_companyModel || !m_companyModel->hasPosition())
        return;
    QGeoCoordinate c;
    c.setLatitude(m_companyModel->latitude());
    c.setLongitude(m_companyModel->longitude());
    m_mapView->setRegion(c, span, span, animated);
}

bool StoreMapScreen::servicesAvailable()
{
    if (LocationProvider::servicesEnabled())
        return true;
    // With location services off, an alert explains why and the action stops.
    auto *alert = new AlertView(QString::fromUtf8(kServicesOffTitle), QString::fromUtf8(kServicesOffMessage),
                                {QStringLiteral("确定")});
    alert->show();
    return false;
}

void StoreMapScreen::myPosition()
{
    if (!servicesAvailable())
        return;
    m_mapView->setUserTracking(true);
    // Mode 1 is set before centring, so pins stop reacting while the user looks at their own
    // position.
    m_mode = 1;
    myPositionCentre();
}

void StoreMapScreen::myPositionCentre()
{
    const QGeoCoordinate user = m_mapView->userLocation();
    // A (0, 0) location means no fix yet. The screen waits, and the next location update calls
    // back here.
    if (isZero(user.latitude()) && isZero(user.longitude())) {
        m_waitingPosition = true;
        Notices::show(QString::fromUtf8(kLocating));
        return;
    }
    m_mapView->setRegion(user, userSpan(), userSpan(), true);
}

void StoreMapScreen::backToStore()
{
    m_mapView->setUserTracking(false);
    // Mode 0 makes pin taps pick stores again.
    m_mode = 0;
    centreOnStore(storeSpan(), true);
}

void StoreMapScreen::directions()
{
    if (!servicesAvailable())
        return;
    const std::shared_ptr<CompanyModel> target = directionsTarget();
    if (!target || !target->hasPosition())
        return;
    // A nonzero stored longitude counts as a fix, and directions open from it to the target.
    if (!isZero(m_userLongitude)) {
        UrlOpener::openURL(
            NetURL::mapDirectionsURL(m_userLatitude, m_userLongitude, target->latitude(), target->longitude()));
        return;
    }
    // With no fix, tracking is turned on and the request waits. The next update turns tracking off
    // and calls directions again.
    m_waitingDirections = true;
    m_mapView->setUserTracking(true);
    Notices::show(QString::fromUtf8(kLocating));
}

void StoreMapScreen::mapViewDidUpdateUserLocation(const QGeoCoordinate &location)
{
    m_mapView->setUserLocationTitle(QStringLiteral("当前位置"));
    m_userLatitude = location.latitude();
    m_userLongitude = location.longitude();
    KnownPosition *position = KnownPosition::sharedInstance();
    position->setLat(m_userLatitude);
    position->setLng(m_userLongitude);
    // The flag is cleared before the retry, so a retry that must wait again can set it afresh.
    // Directions resume before any centring.
    if (m_waitingDirections) {
        m_waitingDirections = false;
        m_mapView->setUserTracking(false);
        directions();
    }
    if (m_waitingPosition) {
        m_waitingPosition = false;
        myPositionCentre();
    }
}

void StoreMapScreen::mapViewDidFailToLocateUser(const QString &)
{
    Notices::show(QString::fromUtf8(kLocateFailed));
}

void StoreMapScreen::mapViewDidSelectAnnotation(MapAnnotation *annotation)
{
    // In my-position mode, pin taps neither recolour pins nor pick stores.
    if (m_mode == 1)
        return;
    m_mapView->setPinColor(annotation, MapIcons::kGreen);
    // The map hands back a raw annotation, which is matched by address against the held markers to
    // find its store.
    for (const std::shared_ptr<CityAnnotation> &marker : std::as_const(m_Modelarray))
        if (marker.get() == annotation)
            storePicked(marker->comModel());
}

void StoreMapScreen::mapViewDidDeselectAnnotation(MapAnnotation *annotation)
{
    if (m_mode == 1)
        return;
    m_mapView->setPinColor(annotation, MapIcons::kRed);
}

void StoreMapScreen::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutScreen();
}

void StoreMapScreen::layoutScreen()
{
    const QRect area = contentView()->rect();
    // The map fills the content area above the toolbar strip.
    m_mapView->setGeometry(area.adjusted(0, 0, 0, -kToolbarHeight));
    m_toolbar->setGeometry(0, area.height() - kToolbarHeight, area.width(), kToolbarHeight);
    const int n = int(m_toolButtons.size());
    for (int i = 0; i < n; ++i) {
        // The width is split in integers: 3 buttons across 320 give edges 0, 106, 213 and 320, so
        // widths 106, 107 and 107 with no gap.
        const int x0 = area.width() * i / n;
        const int x1 = area.width() * (i + 1) / n;
        m_toolButtons.at(i)->setGeometry(x0, 1, x1 - x0, kToolbarHeight - 1);
    }
}
