#pragma once

#include "app/RightViewController.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

class ExpandableTableView;
class QPushButton;

// The weather module's right pane, "选择城市": the twelve hot cities as a grid
// of buttons, then every province of "cityWeather.dat" in the file's order,
// opening to its cities (a province without cities is a city itself).
// Choosing a city puts a new weather screen for it in the centre.
class WeatherRightViewController : public RightViewController
{
    Q_OBJECT
public:
    static constexpr int kHotRows = 3;
    static constexpr int kHotColumns = 4;
    static constexpr int kHotRowHeight = 44;

    explicit WeatherRightViewController(QWidget *parent = nullptr);
    ~WeatherRightViewController() override;

    static QString hotTitle() { return QStringLiteral("热门城市"); }
    static const QStringList &hotCities();

    void viewDidLoad() override;

    const QStringList &columnLists() const { return m_columnLists; }
    const QList<QStringList> &subcolumnLists() const { return m_subcolumnLists; }
    const QJsonObject &cityDictioanry() const { return m_cityDictioanry; }
    ExpandableTableView *categoryTableView() const { return m_categoryTableView; }
    // The buttons of the hot-city grid, in list order.
    const QList<QPushButton *> &hotButtons() const { return m_hotButtons; }

    // A row of the table was chosen (the hot-city rows hold buttons instead).
    void didSelectRow(int section, int row);
    // Puts a new weather screen for the city in the centre.
    void chooseCity(const QString &city);

private:
    QWidget *hotRow(int row);

    QStringList m_columnLists;
    QList<QStringList> m_subcolumnLists;
    QJsonObject m_cityDictioanry;
    ExpandableTableView *m_categoryTableView = nullptr;
    QList<QPushButton *> m_hotButtons;
};
