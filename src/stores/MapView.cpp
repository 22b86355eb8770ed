/*
 * A tile map widget in Web Mercator. The centre and a fractional zoom are changed only through
 * applyRegion, which bounds them, moves the callout and zoom buttons' state, repaints and emits
 * regionDidChange. Painting draws tiles from MapTileCache (requesting missing ones), then pins,
 * then the user dot. Pins hold shared MapAnnotations and drop in through one shared animation; a
 * tap selects a pin and shows its callout. setRegion remembers the asked span so a resize fits it
 * again; panning, zooming and setCenter forget it.
 */
#include "stores/MapView.h"

#include "platform/Defaults.h"
#include "platform/Durations.h"
#include "platform/LocationProvider.h"
#include "stores/MapIcons.h"
#include "stores/MapTileCache.h"
#include "platform/AppFont.h"

#include <QGestureEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>
#include <optional>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The latitude where the Mercator world becomes a square, so all maths stays finite.
constexpr double kMaxLatitude = 85.05112878;
const QColor kLand(0xF2, 0xEF, 0xE9);
const QColor kUserBlue(0x1E, 0x88, 0xE5);
constexpr int kCalloutHeight = 40;

double clampLatitude(double lat)
{
    return qBound(-kMaxLatitude, lat, kMaxLatitude);
}

// A centre the map can show: the latitude within the projection's band, the
// longitude wrapped into [-180, 180] in one step (stepping by 360 degrees
// never ends at 1e20, where 1e20 - 360 == 1e20). Nothing for NaN or inf.
std::optional<QGeoCoordinate> showable(const QGeoCoordinate &point)
{
    if (!std::isfinite(point.latitude()) || !std::isfinite(point.longitude()))
        return std::nullopt;
    QGeoCoordinate c;
    c.setLatitude(clampLatitude(point.latitude()));
    // std::remainder gives [-180, 180] in one step. For example, 190 becomes -170 and 540 becomes
    // -180.
    c.setLongitude(std::remainder(point.longitude(), 360.0));
    return c;
}

// The whole level above or below a zoom; a zoom a hair off a whole level
// counts as on it.
double nextLevelUp(double zoom)
{
    // For example, 3.4 gives 4, 2.9999999 gives 4 and 3.0000001 gives 4, not 5.
    return std::floor(zoom + 1e-6) + 1;
}

double nextLevelDown(double zoom)
{
    // For example, 3.4 gives 3 and 3.0000001 gives 2.
    return std::ceil(zoom - 1e-6) - 1;
}

} // namespace

MapView::MapView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MapView"));
    // paintEvent fills the whole widget with land colour first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    m_clock.start();
    m_tileCache = new MapTileCache(this);
    // With an empty template, the cache never requests and only land colour shows.
    m_tileCache->setUrlTemplate(Defaults::string(QStringLiteral("MAP_TILES")));
    // A tile that arrived, or one that may be asked for again: draw again.
    connect(m_tileCache, &MapTileCache::changed, this, qOverload<>(&QWidget::update));
    m_userTitle = QString::fromUtf8(kUserTitle);

    m_callout = new QWidget(this);
    m_callout->setObjectName(QStringLiteral("MapCallout"));
    m_callout->setAttribute(Qt::WA_StyledBackground);
    m_callout->setStyleSheet(QStringLiteral("#MapCallout { background: #FFFFFF; border: 1px solid #C9CDD4;"
                                            " border-radius: 8px; }"
                                            "#MapCalloutDetail { border: none; background: #1F4E8C; color: white;"
                                            " border-radius: 11px; font-weight: bold; }"));
    auto *row = new QHBoxLayout(m_callout);
    row->setContentsMargins(10, 0, 8, 0);
    row->setSpacing(8);
    m_calloutTitle = new QLabel(m_callout);
    m_calloutTitle->setFont(AppFont::systemFont(14));
    m_calloutTitle->setStyleSheet(QStringLiteral("color: #222222; background: transparent;"));
    row->addWidget(m_calloutTitle);
    m_calloutDetail = new QPushButton(QStringLiteral(">"), m_callout);
    m_calloutDetail->setObjectName(QStringLiteral("MapCalloutDetail"));
    m_calloutDetail->setFixedSize(22, 22);
    row->addWidget(m_calloutDetail);
    connect(m_calloutDetail, &QPushButton::clicked, this, [this] {
        // The accessory does nothing when no pin is selected.
        if (m_selected)
            Q_EMIT calloutAccessoryTapped(m_selected);
    });
    m_callout->hide();

    // Zoom buttons, for hands without a wheel or a second finger.
    m_zoomButtons = new QWidget(this);
    m_zoomButtons->setObjectName(QStringLiteral("MapZoomButtons"));
    m_zoomButtons->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(m_zoomButtons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto zoomButton = [this, column](const char *name, const QString &text, const QString &sign) {
        auto *button = new QPushButton(sign, m_zoomButtons);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(text);
        button->setToolTip(text);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(kZoomButtonSize, kZoomButtonSize);
        button->setFont(AppFont::systemFont(22));
        column->addWidget(button);
        return button;
    };
    m_zoomInButton = zoomButton("MapZoomIn", QString::fromUtf8(kZoomInName), QStringLiteral("+"));
    // U+2212, a true minus sign, so it matches the width of the plus.
    m_zoomOutButton = zoomButton("MapZoomOut", QString::fromUtf8(kZoomOutName), QString(QChar(0x2212)));
    connect(m_zoomInButton, &QPushButton::clicked, this, &MapView::zoomIn);
    connect(m_zoomOutButton, &QPushButton::clicked, this, &MapView::zoomOut);
    m_zoomButtons->setFixedSize(kZoomButtonSize, 2 * kZoomButtonSize);
    updateZoomButtons();
}

MapView::~MapView()
{
    disconnect(m_positionLink);
    disconnect(m_failLink);
}

// ---- projection ----

QPointF MapView::worldPoint(double latitude, double longitude, double zoom)
{
    // The world is kTileSize · 2^zoom pixels square. Longitude 0 and latitude 0 both map to the
    // middle of the world, since log(tan 0 + 1/cos 0) is 0.
    const double size = kTileSize * std::pow(2.0, zoom);
    const double lat = clampLatitude(latitude) * kPi / 180;
    const double x = (longitude + 180) / 360 * size;
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / kPi) / 2 * size;
    return {x, y};
}

QGeoCoordinate MapView::worldCoordinate(const QPointF &world, double zoom)
{
    const double size = kTileSize * std::pow(2.0, zoom);
    const double lng = world.x() / size * 360 - 180;
    const double n = kPi - 2 * kPi * world.y() / size;
    // The inverse of worldPoint: y at the middle gives n = 0 and latitude 0; the top edge gives n
    // = π and about 85.05.
    const double lat = 180 / kPi * std::atan(std::sinh(n));
    QGeoCoordinate c;
    c.setLatitude(lat);
    c.setLongitude(lng);
    return c;
}

QPointF MapView::pointForCoordinate(const QGeoCoordinate &coordinate) const
{
    const QPointF centre = worldPoint(m_center.latitude(), m_center.longitude(), m_zoom);
    const QPointF world = worldPoint(coordinate.latitude(), coordinate.longitude(), m_zoom);
    // The widget centre shows m_center, so a point's screen place is its world offset from the
    // centre plus half the widget.
    return world - centre + QPointF(width() / 2.0, height() / 2.0);
}

QGeoCoordinate MapView::coordinateForPoint(const QPointF &point) const
{
    const QPointF centre = worldPoint(m_center.latitude(), m_center.longitude(), m_zoom);
    return worldCoordinate(centre + point - QPointF(width() / 2.0, height() / 2.0), m_zoom);
}

// ---- region ----

double MapView::zoomForSpan(double latitude, double latitudeDelta, double longitudeDelta) const
{
    const double w = qMax(1, width());
    const double h = qMax(1, height());
    double zoom = kMaxZoom;
    // At zoom z, 360 degrees span kTileSize · 2^z pixels. Making longitudeDelta fill the width
    // gives z = log2(w · 360 / (kTileSize · delta)).
    if (longitudeDelta > 0)
        zoom = qMin(zoom, std::log2(w * 360 / (kTileSize * longitudeDelta)));
    // Latitude is measured in zoom-0 world units because Mercator stretches it; the smaller of the
    // two zooms is kept, so both spans fit.
    if (latitudeDelta > 0) {
        const double top = worldPoint(latitude + latitudeDelta / 2, 0, 0).y();
        const double bottom = worldPoint(latitude - latitudeDelta / 2, 0, 0).y();
        const double units = std::fabs(bottom - top);
        if (units > 0)
            zoom = qMin(zoom, std::log2(h / units));
    }
    // With both deltas 0 or less the result is kMaxZoom.
    return qBound(kMinZoom, zoom, kMaxZoom);
}

QSizeF MapView::span() const
{
    const QGeoCoordinate topLeft = coordinateForPoint(QPointF(0, 0));
    const QGeoCoordinate bottomRight = coordinateForPoint(QPointF(width(), height()));
    // Width holds the latitude span and height the longitude span, the same order setRegion takes.
    return {topLeft.latitude() - bottomRight.latitude(), bottomRight.longitude() - topLeft.longitude()};
}

void MapView::setRegion(const QGeoCoordinate &center, double latitudeDelta, double longitudeDelta, bool animated)
{
    // A centre that cannot be shown changes nothing, the remembered span included.
    if (!showable(center))
        return;
    setCenter(center, zoomForSpan(center.latitude(), latitudeDelta, longitudeDelta), animated);
    // Set after setCenter, which clears it, so a resize can fit this region again.
    m_regionSpan = QSizeF(latitudeDelta, longitudeDelta);
}

void MapView::setCenter(const QGeoCoordinate &point, double zoom, bool animated)
{
    const std::optional<QGeoCoordinate> shown = showable(point);
    if (!shown || !std::isfinite(zoom))
        return;
    const QGeoCoordinate center = *shown;
    m_regionSpan = QSizeF();
    // A new move replaces one still running.
    if (m_regionAnimation)
        m_regionAnimation->stop();
    zoom = qBound(kMinZoom, zoom, kMaxZoom);
    // A hidden map jumps, since nothing would show the animation.
    if (!animated || !isVisible()) {
        applyRegion(center, zoom);
        return;
    }
    // From here to there in world pixels of the starting zoom, zooming along.
    const QGeoCoordinate from = m_center;
    const double fromZoom = m_zoom;
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(Durations::animation(kRegionMs));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant &value) {
        // The centre moves in a straight line in zoom-0 world pixels while the zoom changes
        // linearly; both follow the InOutQuad curve.
        const double t = value.toDouble();
        const QPointF a = worldPoint(from.latitude(), from.longitude(), 0);
        const QPointF b = worldPoint(center.latitude(), center.longitude(), 0);
        applyRegion(worldCoordinate(a + (b - a) * t, 0), fromZoom + (zoom - fromZoom) * t);
    });
    // The end value is applied exactly, so the rounding of the last frame never stays.
    connect(animation, &QVariantAnimation::finished, this, [=, this] { applyRegion(center, zoom); });
    m_regionAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool MapView::isAnimating() const
{
    return m_regionAnimation && m_regionAnimation->state() == QAbstractAnimation::Running;
}

void MapView::applyRegion(const QGeoCoordinate &center, double zoom)
{
    const std::optional<QGeoCoordinate> shown = showable(center);
    if (!shown || !std::isfinite(zoom))
        return;
    m_center = *shown;
    m_zoom = qBound(kMinZoom, zoom, kMaxZoom);
    // Every region change, from any path, refreshes the buttons and moves the callout with its
    // pin.
    updateZoomButtons();
    placeCallout();
    update();
    Q_EMIT regionDidChange();
}

void MapView::zoomIn()
{
    // Animated, to the next whole level. For example, zoom 3.4 goes to 4 and then 5; it stops at
    // kMaxZoom.
    setCenter(m_center, qMin(kMaxZoom, nextLevelUp(m_zoom)), true);
}

void MapView::zoomOut()
{
    setCenter(m_center, qMax(kMinZoom, nextLevelDown(m_zoom)), true);
}

void MapView::zoomInOn(const QPointF &point)
{
    // The tapped point becomes the new centre, unlike zoomAround, which keeps it in place.
    setCenter(coordinateForPoint(point), qMin(kMaxZoom, nextLevelUp(m_zoom)), true);
}

void MapView::updateZoomButtons()
{
    if (!m_zoomInButton)
        return;
    // The 1e-6 tolerance keeps a button enabled when the zoom is a hair short of the limit.
    m_zoomInButton->setEnabled(m_zoom < kMaxZoom - 1e-6);
    m_zoomOutButton->setEnabled(m_zoom > kMinZoom + 1e-6);
}

void MapView::placeZoomButtons()
{
    // At the right edge, low, clear of the callout over a pin in the middle;
    // a map too small to spare the room (a preview) has none.
    m_zoomButtons->setVisible(width() >= 4 * kZoomButtonSize && height() >= 4 * kZoomButtonSize);
    m_zoomButtons->move(width() - m_zoomButtons->width() - kZoomButtonMargin,
                        height() - m_zoomButtons->height() - kZoomButtonMargin - 18);
    m_zoomButtons->raise();
}

void MapView::zoomAround(const QPointF &point, double newZoom)
{
    // A wheel or pinch drops the remembered span, so a resize keeps this zoom.
    m_regionSpan = QSizeF();
    newZoom = qBound(kMinZoom, newZoom, kMaxZoom);
    // The point under the finger stays where it is.
    const QGeoCoordinate anchor = coordinateForPoint(point);
    const QPointF anchorWorld = worldPoint(anchor.latitude(), anchor.longitude(), newZoom);
    // The new centre is placed so that the anchor's world point at the new zoom sits under the
    // same screen point.
    const QPointF centreWorld = anchorWorld - (point - QPointF(width() / 2.0, height() / 2.0));
    applyRegion(worldCoordinate(centreWorld, newZoom), newZoom);
}

// ---- pins ----

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation> &annotation, const QColor &colour)
{
    // A pin needs a position on the globe.
    if (!annotation || !annotation->coordinate().isValid())
        return;
    // Each pin notes when it was added; its drop runs from that moment.
    m_pins.append({annotation, colour, m_clock.elapsed()});
    // One drop animation serves all pins added while it runs. A pin added later starts a new one.
    if (!m_dropAnimation) {
        auto *drop = new QVariantAnimation(this);
        drop->setStartValue(0.0);
        drop->setEndValue(1.0);
        drop->setDuration(Durations::animation(kDropMs));
        connect(drop, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        connect(drop, &QVariantAnimation::finished, this, [this] {
            // Every pin lands, whatever time the clock says.
            for (Pin &pin : m_pins)
                pin.dropStartMs = -Durations::animation(kDropMs);
            update();
        });
        m_dropAnimation = drop;
        drop->start(QAbstractAnimation::DeleteWhenStopped);
    }
    update();
}

void MapView::removeAnnotations()
{
    // Deselect first: m_selected points into an annotation held by the pins.
    deselectAnnotation();
    m_pins.clear();
    update();
}

QList<std::shared_ptr<MapAnnotation>> MapView::annotations() const
{
    QList<std::shared_ptr<MapAnnotation>> list;
    for (const Pin &pin : m_pins)
        list.append(pin.annotation);
    return list;
}

void MapView::setPinColor(const MapAnnotation *annotation, const QColor &colour)
{
    // Matches by pointer, every pin that shows that annotation.
    for (Pin &pin : m_pins)
        if (pin.annotation.get() == annotation)
            pin.colour = colour;
    update();
}

QColor MapView::pinColor(const MapAnnotation *annotation) const
{
    for (const Pin &pin : m_pins)
        if (pin.annotation.get() == annotation)
            return pin.colour;
    // An invalid QColor when the annotation has no pin.
    return {};
}

bool MapView::isDropping() const
{
    return m_dropAnimation && m_dropAnimation->state() == QAbstractAnimation::Running;
}

qreal MapView::dropOffset(const Pin &pin) const
{
    if (!isDropping())
        return 0;
    const qreal t = qBound<qreal>(0, qreal(m_clock.elapsed() - pin.dropStartMs) / Durations::animation(kDropMs), 1);
    // Quadratic: halfway through, t = 0.5, the pin is 0.25 · kDropHeight above its place.
    return (1 - t) * (1 - t) * kDropHeight;
}

MapAnnotation *MapView::annotationAt(const QPointF &point) const
{
    // Last pin first, since it is drawn on top; the hit area is the picture widened 4 pixels at
    // the sides and top and 2 at the bottom.
    for (int i = int(m_pins.size()) - 1; i >= 0; --i) {
        const QPointF tip = pointForCoordinate(m_pins.at(i).annotation->coordinate());
        const QRectF picture(tip.x() - MapIcons::kPinWidth / 2.0, tip.y() - MapIcons::kPinHeight, MapIcons::kPinWidth,
                             MapIcons::kPinHeight);
        if (picture.adjusted(-4, -4, 4, 2).contains(point))
            return m_pins.at(i).annotation.get();
    }
    return nullptr;
}

void MapView::selectAnnotation(MapAnnotation *annotation)
{
    // Selecting the selected pin again emits nothing.
    if (annotation == m_selected)
        return;
    deselectAnnotation();
    if (!annotation)
        return;
    m_selected = annotation;
    m_calloutTitle->setText(annotation->title());
    m_calloutDetail->setVisible(m_calloutButton);
    placeCallout();
    m_callout->show();
    m_callout->raise();
    Q_EMIT didSelectAnnotation(annotation);
}

void MapView::deselectAnnotation()
{
    if (!m_selected)
        return;
    MapAnnotation *was = m_selected;
    m_selected = nullptr;
    m_callout->hide();
    Q_EMIT didDeselectAnnotation(was);
}

void MapView::placeCallout()
{
    if (!m_selected || !m_callout)
        return;
    const QFontMetrics metrics(m_calloutTitle->font());
    // For example, width 320 with a detail button allows 230 pixels of title, never less than 40.
    const int maxTitle = width() - 60 - (m_calloutButton ? 30 : 0);
    const QString title = metrics.elidedText(m_selected->title(), Qt::ElideRight, qMax(40, maxTitle));
    m_calloutTitle->setText(title);
    const int w = metrics.horizontalAdvance(title) + 22 + (m_calloutButton ? 30 : 0);
    const QPointF tip = pointForCoordinate(m_selected->coordinate());
    int x = int(tip.x() - w / 2.0);
    // Centred over the pin, then kept 4 pixels inside both edges; a callout wider than the map
    // sits at x 4.
    x = qBound(4, x, qMax(4, width() - w - 4));
    // The callout sits above the pin picture with a 4-pixel gap.
    m_callout->setGeometry(x, int(tip.y()) - MapIcons::kPinHeight - kCalloutHeight - 4, w, kCalloutHeight);
}

// ---- user position ----

void MapView::setShowsUserLocation(bool on)
{
    if (on == m_showsUser)
        return;
    m_showsUser = on;
    disconnect(m_positionLink);
    disconnect(m_failLink);
    if (on) {
        LocationProvider &provider = LocationProvider::instance();
        // The map listens to the provider on its own, apart from LocationEngine, so it keeps
        // getting fixes after the engine stops.
        m_positionLink = connect(&provider, &LocationProvider::positionUpdated, this, &MapView::updateUserLocation);
        m_failLink = connect(&provider, &LocationProvider::failed, this,
                             [this](const QString &reason) { Q_EMIT didFailToLocateUser(reason); });
    }
    update();
}

void MapView::askForPosition()
{
    LocationProvider &provider = LocationProvider::instance();
    // A fix already on its way will answer this map too.
    if (!provider.isRunning())
        provider.start();
}

void MapView::setUserTracking(bool on)
{
    // Turning tracking off leaves the dot shown; it only stops recentring.
    m_tracking = on;
    if (on) {
        setShowsUserLocation(true);
        askForPosition();
    }
}

void MapView::updateUserLocation(const QGeoCoordinate &coordinate)
{
    if (!coordinate.isValid())
        return;
    m_user.setLatitude(coordinate.latitude());
    m_user.setLongitude(coordinate.longitude());
    // Recentres at the current zoom, animated, on each fix while tracking.
    if (m_tracking)
        setCenter(m_user, m_zoom, true);
    update();
    Q_EMIT didUpdateUserLocation(m_user);
}

// ---- tiles ----

void MapView::setTileTemplate(const QString &urlTemplate)
{
    m_tileCache->setUrlTemplate(urlTemplate);
}

QString MapView::tileTemplate() const
{
    return m_tileCache->urlTemplate();
}

QUrl MapView::tileUrl(const QString &urlTemplate, int z, int x, int y)
{
    return MapTileCache::tileUrl(urlTemplate, z, x, y);
}

bool MapView::hasTile(int z, int x, int y) const
{
    return m_tileCache->contains(z, x, y);
}

void MapView::insertTile(int z, int x, int y, const QImage &image)
{
    m_tileCache->insert(z, x, y, image);
}

int MapView::pendingTiles() const
{
    return m_tileCache->pending();
}

// ---- drawing ----

void MapView::drawTiles(QPainter &p)
{
    // Tiles come from the whole level below the zoom and are scaled up. For example, zoom 3.5 uses
    // level 3 at scale about 1.41; the 0.0001 keeps 3.99999 from using level 3.
    const int z = qBound(0, int(std::floor(m_zoom + 0.0001)), int(kMaxZoom));
    const double scale = std::pow(2.0, m_zoom - z);
    const int tiles = 1 << z;
    const QPointF centre = worldPoint(m_center.latitude(), m_center.longitude(), z);
    // The world point, at level z, of the widget's top-left corner.
    const QPointF origin = centre - QPointF(width() / 2.0 / scale, height() / 2.0 / scale);
    const int x0 = int(std::floor(origin.x() / kTileSize));
    // Rows are bounded to the world, so land colour shows above and below it; columns are not, and
    // the map repeats sideways.
    const int y0 = qMax(0, int(std::floor(origin.y() / kTileSize)));
    const int x1 = int(std::floor((origin.x() + width() / scale) / kTileSize));
    const int y1 = qMin(tiles - 1, int(std::floor((origin.y() + height() / scale) / kTileSize)));
    const double side = kTileSize * scale;
    for (int ty = y0; ty <= y1; ++ty) {
        for (int tx = x0; tx <= x1; ++tx) {
            // Wraps columns into the world. At z 2 (4 columns), -1 becomes 3 and 5 becomes 1.
            const int wx = ((tx % tiles) + tiles) % tiles;
            const QRectF target((tx * kTileSize - origin.x()) * scale, (ty * kTileSize - origin.y()) * scale, side,
                                side);
            if (const QPixmap *tile = m_tileCache->tile(z, wx, ty)) {
                p.drawPixmap(target, *tile, QRectF(0, 0, tile->width(), tile->height()));
                continue;
            }
            m_tileCache->request(z, wx, ty);
            // Meanwhile the parent tile, enlarged, if it is here.
            if (z > 0) {
                // The parent's quarter that covers this tile. For example, tile (5, 2) at z 3
                // takes the top-right quarter of tile (2, 1) at z 2.
                if (const QPixmap *parent = m_tileCache->tile(z - 1, wx / 2, ty / 2)) {
                    const qreal half = parent->width() / 2.0;
                    p.drawPixmap(target, *parent, QRectF((wx % 2) * half, (ty % 2) * half, half, half));
                }
            }
        }
    }
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kLand);
    // Smooth scaling is off while dragging or animating and comes back on the repaint after.
    p.setRenderHint(QPainter::SmoothPixmapTransform, !m_dragging && !isAnimating());
    drawTiles(p);

    // Widened so that pins whose tip is off screen but whose picture, or dropping picture,
    // overlaps still draw.
    const QRectF visible =
        QRectF(rect()).adjusted(-MapIcons::kPinWidth, -4, MapIcons::kPinWidth, MapIcons::kPinHeight + kDropHeight);
    const QPointF centre = worldPoint(m_center.latitude(), m_center.longitude(), m_zoom);
    const QPointF half(width() / 2.0, height() / 2.0);
    for (const Pin &pin : std::as_const(m_pins)) {
        const QGeoCoordinate c = pin.annotation->coordinate();
        const QPointF tip = worldPoint(c.latitude(), c.longitude(), m_zoom) - centre + half;
        if (!visible.contains(tip))
            continue;
        const QPixmap &sprite = MapIcons::pin(pin.colour);
        p.drawPixmap(QPointF(tip.x() - MapIcons::kPinWidth / 2.0, tip.y() - MapIcons::kPinHeight - dropOffset(pin)),
                     sprite);
    }

    // A user position within 1e-6 degrees of (0, 0) counts as none and draws no dot.
    if (m_showsUser && !(qAbs(m_user.latitude()) < 1e-6 && qAbs(m_user.longitude()) < 1e-6)) {
        const QPointF at = pointForCoordinate(m_user);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor halo = kUserBlue;
        halo.setAlpha(50);
        p.setBrush(halo);
        p.drawEllipse(at, 18, 18);
        p.setBrush(Qt::white);
        p.drawEllipse(at, 8, 8);
        p.setBrush(kUserBlue);
        p.drawEllipse(at, 6, 6);
    }
}

// ---- touch ----

void MapView::mousePressEvent(QMouseEvent *event)
{
    // A touch stops a region animation, so the finger takes over from where the map is.
    if (m_regionAnimation)
        m_regionAnimation->stop();
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    m_lastPos = m_pressPos;
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF pos = event->position();
    // Below kDragStartDistance (Manhattan), a move is still a tap.
    if (!m_dragging && (pos - m_pressPos).manhattanLength() < kDragStartDistance)
        return;
    m_dragging = true;
    m_regionSpan = QSizeF();
    const QPointF delta = pos - m_lastPos;
    m_lastPos = pos;
    // Moving the content by delta moves the centre the opposite way.
    const QPointF centre = worldPoint(m_center.latitude(), m_center.longitude(), m_zoom) - delta;
    applyRegion(worldCoordinate(centre, m_zoom), m_zoom);
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // The end of a drag selects nothing; the repaint turns smooth scaling back on.
    if (m_dragging) {
        m_dragging = false;
        update();
        return;
    }
    MapAnnotation *hit = annotationAt(event->position());
    if (hit)
        selectAnnotation(hit);
    else
        deselectAnnotation();
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first tap of the two already chose or unchose a pin.
    event->accept();
    m_pressed = false;
    m_dragging = false;
    zoomInOn(event->position());
}

void MapView::wheelEvent(QWheelEvent *event)
{
    // 120 units per notch, half a level per notch. For example, one notch up is +0.5 and a 60-unit
    // touchpad step is +0.25.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAround(event->position(), m_zoom + notches * 0.5);
    event->accept();
}

bool MapView::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomAround(mapFromGlobal(pinch->centerPoint()), m_zoom + std::log2(pinch->scaleFactor()));
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The value is taken as a scale change, so 0.1 gives log2(1.1), about +0.14.
            zoomAround(native->position(), m_zoom + std::log2(1 + native->value()));
            return true;
        }
    }
    return QWidget::event(event);
}

void MapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeZoomButtons();
    // A remembered region is fitted again to the new size unless a move is running; its span is
    // put back for the next resize.
    if (m_regionSpan.isValid() && !isAnimating()) {
        const QSizeF span = m_regionSpan;
        applyRegion(m_center, zoomForSpan(m_center.latitude(), span.width(), span.height()));
        m_regionSpan = span;
    }
    // The pin's screen place depends on the widget size, so the callout is moved after every
    // resize.
    placeCallout();
}
