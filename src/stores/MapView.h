#pragma once

#include "stores/MapAnnotation.h"

#include <QColor>
#include <QElapsedTimer>
#include <QGeoCoordinate>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <memory>

class MapTileCache;
class QLabel;
class QPushButton;
class QVariantAnimation;

// A map on standard XYZ raster tiles (Web Mercator, 256-pixel "{z}/{x}/{y}"
// tiles from the URL template of the setting MAP_TILES, fetched and kept by
// its MapTileCache through the shared HTTP cache, so an area seen once shows
// offline too), with pins that
// drop in, a callout for the chosen pin (its title and, when asked for, a
// detail button), the user's position, and region changes. Drag to pan,
// wheel or pinch to zoom, or the + and - buttons at its right edge; a double
// tap zooms in on the point tapped; a tap on a pin chooses it, elsewhere
// unchooses.
class MapView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTileSize = 256;
    static constexpr double kMinZoom = 2;
    static constexpr double kMaxZoom = 19;
    static constexpr int kRegionMs = 300; // an animated region change
    static constexpr int kDropMs = 400;   // a pin falling into place
    static constexpr int kDropHeight = 80;
    static constexpr int kDragStartDistance = 6;
    static constexpr const char *kUserTitle = "当前位置";
    static constexpr const char *kZoomInName = "放大";
    static constexpr const char *kZoomOutName = "缩小";
    static constexpr int kZoomButtonSize = 36;
    static constexpr int kZoomButtonMargin = 10;

    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    // ---- region ----
    QGeoCoordinate centerCoordinate() const { return m_center; }
    double zoomLevel() const { return m_zoom; }
    // Longitudes wrap into [-180, 180], latitudes stop at the projection's
    // edge; a centre or zoom that is NaN or infinite is ignored.
    void setCenter(const QGeoCoordinate &point, double zoom, bool animated);
    // Centres on a point with a span in degrees (latitude x longitude).
    void setRegion(const QGeoCoordinate &center, double latitudeDelta, double longitudeDelta, bool animated);
    // The zoom at which the span fits the view.
    double zoomForSpan(double latitude, double latitudeDelta, double longitudeDelta) const;
    // The span shown (latitude, longitude degrees).
    QSizeF span() const;
    bool isAnimating() const;
    // One whole level in or out (from a level in between, to the next whole
    // one, where the tiles are drawn at their own size), animated, within
    // kMinZoom and kMaxZoom.
    void zoomIn();
    void zoomOut();
    // The same, with the point brought to the middle.
    void zoomInOn(const QPointF &point);
    QPushButton *zoomInButton() const { return m_zoomInButton; }
    QPushButton *zoomOutButton() const { return m_zoomOutButton; }

    // ---- projection ----
    QPointF pointForCoordinate(const QGeoCoordinate &coordinate) const;
    QGeoCoordinate coordinateForPoint(const QPointF &point) const;
    static QPointF worldPoint(double latitude, double longitude, double zoom);
    static QGeoCoordinate worldCoordinate(const QPointF &world, double zoom);

    // ---- pins ----
    // An annotation whose coordinate is no position on the globe gets no pin.
    void addAnnotation(const std::shared_ptr<MapAnnotation> &annotation, const QColor &colour);
    void removeAnnotations();
    QList<std::shared_ptr<MapAnnotation>> annotations() const;
    void setPinColor(const MapAnnotation *annotation, const QColor &colour);
    QColor pinColor(const MapAnnotation *annotation) const;
    // The pin whose picture covers the point (the top one), or null.
    MapAnnotation *annotationAt(const QPointF &point) const;
    void selectAnnotation(MapAnnotation *annotation);
    void deselectAnnotation();
    MapAnnotation *selectedAnnotation() const { return m_selected; }
    void setCalloutHasDetailButton(bool on) { m_calloutButton = on; }
    QWidget *callout() const { return m_callout; }
    QPushButton *calloutDetailButton() const { return m_calloutDetail; }
    bool isDropping() const;

    // ---- user position ----
    // Shows the user's position as reported and listens for reports and
    // failures; it does not ask for a position (tracking does).
    void setShowsUserLocation(bool on);
    bool showsUserLocation() const { return m_showsUser; }
    // (0, 0) until the first position.
    QGeoCoordinate userLocation() const { return m_user; }
    QString userLocationTitle() const { return m_userTitle; }
    void setUserLocationTitle(const QString &title) { m_userTitle = title; }
    // Following the user: asks for a position (showing it), and each
    // position centres the map.
    void setUserTracking(bool on);
    bool isUserTracking() const { return m_tracking; }
    // A position as the position source reports it; one off the globe is
    // ignored.
    void updateUserLocation(const QGeoCoordinate &coordinate);

    // ---- tiles ----
    void setTileTemplate(const QString &urlTemplate);
    QString tileTemplate() const;
    static QUrl tileUrl(const QString &urlTemplate, int z, int x, int y);
    bool hasTile(int z, int x, int y) const;
    void insertTile(int z, int x, int y, const QImage &image);
    // Tiles asked for that have not arrived (nor failed) yet.
    int pendingTiles() const;
    MapTileCache *tileCache() const { return m_tileCache; }

Q_SIGNALS:
    void didSelectAnnotation(MapAnnotation *annotation);
    void didDeselectAnnotation(MapAnnotation *annotation);
    void calloutAccessoryTapped(MapAnnotation *annotation);
    void didUpdateUserLocation(const QGeoCoordinate &coordinate);
    void didFailToLocateUser(const QString &error);
    void regionDidChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Pin
    {
        std::shared_ptr<MapAnnotation> annotation;
        QColor colour;
        qint64 dropStartMs = 0;
    };
    void applyRegion(const QGeoCoordinate &center, double zoom);
    void placeZoomButtons();
    void updateZoomButtons();
    void zoomAround(const QPointF &point, double newZoom);
    void drawTiles(QPainter &p);
    void placeCallout();
    void askForPosition();
    qreal dropOffset(const Pin &pin) const;

    QGeoCoordinate m_center{0, 0};
    double m_zoom = 3;
    QList<Pin> m_pins;
    MapAnnotation *m_selected = nullptr;
    bool m_calloutButton = false;
    QWidget *m_callout = nullptr;
    QLabel *m_calloutTitle = nullptr;
    QPushButton *m_calloutDetail = nullptr;
    QWidget *m_zoomButtons = nullptr;
    QPushButton *m_zoomInButton = nullptr;
    QPushButton *m_zoomOutButton = nullptr;

    bool m_showsUser = false;
    bool m_tracking = false;
    QGeoCoordinate m_user{0, 0};
    QString m_userTitle;
    QMetaObject::Connection m_positionLink;
    QMetaObject::Connection m_failLink;

    MapTileCache *m_tileCache = nullptr;

    QPointer<QVariantAnimation> m_regionAnimation;
    QPointer<QVariantAnimation> m_dropAnimation;
    QElapsedTimer m_clock;

    // The last span asked for, kept while nobody moved the map, so that a
    // resize shows the same area.
    QSizeF m_regionSpan;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    QPointF m_pressWorld;
};
