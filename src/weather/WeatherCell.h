#pragma once

#include "weather/WeatherModel.h"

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WeatherModel m_model;
};
