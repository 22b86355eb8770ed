#pragma once

#include "app/BaseViewController.h"
#include "service/RequestSlot.h"
#include "weather/WeatherModel.h"

#include <QJsonObject>
#include <QList>
#include <optional>

class CarLimitView;
class HttpRequest;
class ScrollTableView;

// One city's three-day forecast with today's car-wash advice, and, where the
// city restricts driving by plate number, today's and tomorrow's restricted
// tail numbers above it. The right button carries the city's name and opens
// the city pane; a city chosen there replaces the whole screen.
class WeatherViewController : public BaseViewController
{
    Q_OBJECT
public:
    // Longer city names are cut to this many characters on the right button.
    static constexpr int kCityTitleMax = 4;
    static constexpr int kCityButtonPx = 15;

    explicit WeatherViewController(const QString &city, const QString &name = QString(), QWidget *parent = nullptr);
    ~WeatherViewController() override;

    // The right button's title for a city: its first 4 characters when longer.
    static QString cityButtonTitle(const QString &city);

    QString city() const { return m_city; }
    // Null when "weather.dat" has no code for the city.
    QString cityCode() const { return m_cityCode; }
    const QList<WeatherModel> &weatherArray() const { return m_weatherArray; }
    const std::optional<QJsonObject> &limitDictionary() const { return m_limitDictionary; }
    int limitType() const { return m_limitType; }
    ScrollTableView *weatherTableView() const { return m_weatherTableView; }
    // The restriction panel, when the header shows one.
    CarLimitView *carLimitView() const { return m_carLimitView; }
    bool hasHeader() const { return m_headerSet; }
    HttpRequest *weatherRequest() const { return m_weatherRequest.get(); }
    HttpRequest *limitRequest() const { return m_limitRequest.get(); }

    void SendRequest();
    void SendLimitRequest();
    void initHeadView();
    void initAntherHeadView();

public Q_SLOTS:
    void btnIsPressend() override;
    void rightBtnPressed() override;

    void weatherRequestDiFinish(HttpRequest *request);
    void weatherRequestDidFail(HttpRequest *request);
    void limitRequestDiFinish(HttpRequest *request);
    void limitRequestDidFail(HttpRequest *request);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setCityButton();
    void layoutContent();

    QString m_city;
    QString m_cityCode;
    QList<WeatherModel> m_weatherArray;
    std::optional<QJsonObject> m_limitDictionary;
    int m_limitType = 0;
    bool m_headerSet = false;
    ScrollTableView *m_weatherTableView = nullptr;
    CarLimitView *m_carLimitView = nullptr;
    RequestSlot m_weatherRequest;
    RequestSlot m_limitRequest;
};
