/*
 * Builds the weather city pane as an expandable table. viewDidLoad turns the hot-city list and the
 * provinces into parallel lists of headings and city lists, and the table's data-source callbacks
 * read those lists by section index. Section 0 is always the hot cities, whose body rows are
 * button grids made by hotRow; every other section is a province. Province taps come back through
 * didSelectRow and button clicks go straight to chooseCity, which swaps the centre screen.
 */
#include "weather/WeatherRightViewController.h"

#include "app/NavigationController.h"
#include "app/RSwipeViewController.h"
#include "weather/WeatherCities.h"
#include "weather/WeatherViewController.h"
#include "widgets/ExpandableTableView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPushButton>

namespace {

// Section index of the hot cities; viewDidLoad puts them before every province.
constexpr int kHotSection = 0;
constexpr int kHotMargin = 6;

} // namespace

WeatherRightViewController::WeatherRightViewController(QWidget *parent)
    : RightViewController(parent)
{
    setObjectName(QStringLiteral("WeatherPane"));
}

WeatherRightViewController::~WeatherRightViewController() = default;

const QStringList &WeatherRightViewController::hotCities()
{
    // Twelve names, exactly kHotRows × kHotColumns, so every grid slot has a city.
    static const QStringList cities{
        QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州"), QStringLiteral("深圳"),
        QStringLiteral("苏州"), QStringLiteral("杭州"), QStringLiteral("成都"), QStringLiteral("重庆"),
        QStringLiteral("厦门"), QStringLiteral("宁波"), QStringLiteral("大连"), QStringLiteral("青岛"),
    };
    return cities;
}

void WeatherRightViewController::viewDidLoad()
{
    RightViewController::viewDidLoad();
    // m_columnLists and m_subcolumnLists must stay index-aligned: entry i of each describes
    // section i of the table.
    m_columnLists = {hotTitle()};
    m_subcolumnLists = {hotCities()};
    for (const WeatherCities::Province &province : WeatherCities::provinces()) {
        m_columnLists << province.first;
        m_subcolumnLists << province.second;
        m_cityDictioanry.insert(province.first, QJsonArray::fromStringList(province.second));
    }
    // Keyed by heading, with the hot cities added under hotTitle after the provinces.
    m_cityDictioanry.insert(hotTitle(), QJsonArray::fromStringList(hotCities()));

    m_categoryTableView = new ExpandableTableView(this);
    m_categoryTableView->setObjectName(QStringLiteral("WeatherCityTable"));
    // Hot rows ask for kHotRowHeight; returning 0 elsewhere leaves those rows at the table's
    // default height. A province without cities cannot open, so a tap on its heading reaches
    // didSelectRow as a selection of row 0.
    m_categoryTableView->setDataSource({
        [this] { return int(m_columnLists.size()); },
        [this](int section) {
            // The heading plus the grid rows for section 0, the heading plus one row per city
            // otherwise; a province with 0 cities has just 1 row.
            return section == kHotSection ? kHotRows + 1 : int(m_subcolumnLists.at(section).size()) + 1;
        },
        [this](int section) { return section == kHotSection || !m_subcolumnLists.at(section).isEmpty(); },
        [this](int section, int row) {
            // Row 0 is the heading text; value() gives an empty text past the end, and the hot
            // rows' text goes unused because they carry a cell.
            return row == 0 ? m_columnLists.at(section) : m_subcolumnLists.at(section).value(row - 1);
        },
        [this](int section, int row) -> QWidget * { return section == kHotSection && row > 0 ? hotRow(row) : nullptr; },
        [](int section, int row) { return section == kHotSection && row > 0 ? kHotRowHeight : 0; },
        [this](int section, int row) { didSelectRow(section, row); },
    });
    setPaneHeader(QStringLiteral("选择城市"), m_categoryTableView);
    // Opened without animation so the grid shows as soon as the pane appears; opening is also what
    // makes its button rows.
    m_categoryTableView->openSection(kHotSection, false);
    m_categoryTableView->show();
}

QWidget *WeatherRightViewController::hotRow(int row)
{
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("HotCityRow"));
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(kHotMargin, 4, kHotMargin, 4);
    layout->setSpacing(kHotMargin);
    for (int j = 0; j < kHotColumns; ++j) {
        // Row r holds list entries 4(r−1) to 4(r−1)+3, e.g. row 2 shows entries 4 to 7.
        const QString city = hotCities().value(kHotColumns * (row - 1) + j);
        auto *button = new QPushButton(city, cell);
        button->setObjectName(QStringLiteral("HotCityButton"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        // Four equal columns whatever the names' widths: with the buttons'
        // own widths the row outgrew the pane and lost its right margin.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        // The click bypasses the table's selection and calls chooseCity directly with the captured
        // name.
        connect(button, &QPushButton::clicked, this, [this, city] { chooseCity(city); });
        layout->addWidget(button);
        // Rows are made again on every reload; keep only the current buttons.
        const int index = kHotColumns * (row - 1) + j;
        // Pads with nulls up to the index, so rows can be made in any order: row 3 made first
        // fills slots 0–7 with null before setting 8 to 11.
        while (m_hotButtons.size() <= index)
            m_hotButtons.append(nullptr);
        m_hotButtons[index] = button;
    }
    return cell;
}

void WeatherRightViewController::didSelectRow(int section, int row)
{
    // Section 0 is excluded since its heading only toggles in the table and its rows are buttons;
    // out-of-range sections are ignored.
    if (section <= kHotSection || section >= m_columnLists.size())
        return;
    const QStringList &cities = m_subcolumnLists.at(section);
    // A province without cities is itself the city: its only row, the heading, chooses the
    // province name.
    if (cities.isEmpty()) {
        if (row == 0)
            chooseCity(m_columnLists.at(section));
        return;
    }
    // Row 0 of an openable province is its heading, which the table toggles instead of reporting;
    // rows 1..n map to cities 0..n−1.
    if (row >= 1 && row <= cities.size())
        chooseCity(cities.at(row - 1));
}

void WeatherRightViewController::chooseCity(const QString &city)
{
    RSwipeViewController *container = swipeViewController();
    // Without a swipe container there is nowhere to put the screen; an empty name is skipped.
    if (!container || city.isEmpty())
        return;
    // Each choice builds a fresh weather screen, which issues its forecast and restriction
    // requests from its own constructor.
    auto *navigation = new NavigationController(new WeatherViewController(city));
    navigation->setNavigationBarHidden(true);
    container->setPanType(PanType::Both);
    container->setRootViewController(navigation, 2);
}
