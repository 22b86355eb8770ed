#pragma once

#include "app/BaseViewController.h"
#include "stores/CityAnnotation.h"
#include "stores/CompanyModel.h"

#include <QGeoCoordinate>
#include <QList>
#include <memory>

class MapView;
class QPushButton;

// What both store maps share: the map with its pins, the button bar (my
// position, back to the store, directions), and the position handling: the
// user's position as the map last reported it, the mode (0 centred on a
// store, 1 after my position) and the two waits for a first position.
class StoreMapScreen : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr const char *kTitle = "地图导航";
    static constexpr const char *kLocating = "正在定位中，请等待";
    static constexpr const char *kLocateFailed = "获得当前位置失败";
    static constexpr const char *kServicesOffTitle = "定位失败";
    static constexpr const char *kServicesOffMessage = "请开启“设置->定位服务”中的相关选项。";
    static constexpr int kToolbarHeight = 50;

    ~StoreMapScreen() override;

    MapView *mapView() const { return m_mapView; }
    const QList<std::shared_ptr<CityAnnotation>> &Modelarray() const { return m_Modelarray; }
    std::shared_ptr<CompanyModel> companyModel() const { return m_companyModel; }
    double userLatitude() const { return m_userLatitude; }
    double userLongitude() const { return m_userLongitude; }
    int mode() const { return m_mode; }
    bool isWaitingForPosition() const { return m_waitingPosition; }
    bool isWaitingForDirections() const { return m_waitingDirections; }
    QPushButton *myPositionButton() const { return m_myPositionButton; }
    QPushButton *backToStoreButton() const { return m_backToStoreButton; }
    QPushButton *directionsButton() const { return m_directionsButton; }

    void myPosition();
    void backToStore();
    void directions();

    // The map's reports.
    void mapViewDidUpdateUserLocation(const QGeoCoordinate &location);
    void mapViewDidFailToLocateUser(const QString &error);
    void mapViewDidSelectAnnotation(MapAnnotation *annotation);
    void mapViewDidDeselectAnnotation(MapAnnotation *annotation);

protected:
    explicit StoreMapScreen(QWidget *parent = nullptr);

    // Span (degrees) when centring on the store and on the user.
    virtual double storeSpan() const = 0;
    virtual double userSpan() const = 0;
    // The store directions lead to, one with a position; null (after its
    // own notice) for none.
    virtual std::shared_ptr<CompanyModel> directionsTarget() = 0;
    // A pin was chosen outside mode 1.
    virtual void storePicked(const std::shared_ptr<CompanyModel> &store) { Q_UNUSED(store) }

    void setCompanyModel(const std::shared_ptr<CompanyModel> &model) { m_companyModel = model; }
    // A pin per store, titled with its name; none for a store without a
    // position.
    void addStore(const std::shared_ptr<CompanyModel> &store);
    // Centres on companyModel when it has a position.
    void centreOnStore(double span, bool animated);
    // A button of the bar (left to right in the order added).
    QPushButton *addToolButton(const QString &text, int kind);
    // My position, back to the store, directions.
    void addPositionButtons();
    void resizeEvent(QResizeEvent *event) override;

private:
    static bool servicesAvailable();
    void myPositionCentre();
    void layoutScreen();

    MapView *m_mapView = nullptr;
    QWidget *m_toolbar = nullptr;
    QList<QPushButton *> m_toolButtons;
    QPushButton *m_myPositionButton = nullptr;
    QPushButton *m_backToStoreButton = nullptr;
    QPushButton *m_directionsButton = nullptr;
    QList<std::shared_ptr<CityAnnotation>> m_Modelarray;
    std::shared_ptr<CompanyModel> m_companyModel;
    double m_userLatitude = 0;
    double m_userLongitude = 0;
    int m_mode = 0;
    bool m_waitingPosition = false;
    bool m_waitingDirections = false;
};
