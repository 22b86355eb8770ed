#pragma once

#include "weather/WeatherModel.h"

#include <QColor>
#include <QRect>
#include <QWidget>

// One day of the forecast: a heading with the day, its date and weekday; the
// day and night icons; beside them the weather, the temperature range and the
// wind; for today also the car-wash advice, highlighted.
class WeatherCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 104;
    static constexpr int kIconSide = 44;

    explicit WeatherCell(QWidget *parent = nullptr);
    ~WeatherCell() override;

    void upData(const WeatherModel &model);
    const WeatherModel &model() const { return m_model; }
    // What the row shows: "今天  2013年12月31日  星期二".
    QString headingText() const;
    // The advice shown, empty on the later days.
    QString carText() const;
    // Whether the advice says washing the car is worth it: "适宜洗车" and
    // "较适宜洗车" do, "较不宜洗车" and "不宜洗车" do not.
    static bool carWashAdvisable(const QString &car);
    // The advice's badge: green when advisable, amber when not.
    static QColor carBadgeColour(const QString &car);
    // Where today's badge is drawn; empty when the row shows no advice.
    QRect carBadgeRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WeatherModel m_model;
};
