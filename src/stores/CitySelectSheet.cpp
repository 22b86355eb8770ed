/*
 * Bottom sheet for picking a store. The constructor copies the shared city list, builds the
 * toolbar with two buttons and two list columns, preselects the current store and fills the store
 * column. didSelectRow keeps m_provinceIndex and m_cityIndex in step with the columns, rebuilding
 * the store column when the city changes. On confirm, runCallback turns those indices into
 * m_currentCity and reports it through the signal and then the delegate. layoutPanel pins the
 * panel to the bottom edge.
 */
#include "stores/CitySelectSheet.h"

#include "stores/StoreLists.h"
#include "stores/CitySelectRowDelegate.h"
#include "stores/CitySelectSheetDelegate.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CitySelectSheet::CitySelectSheet(QObject *delegate, QWidget *parent)
    : ButtonOverlay({QStringLiteral("确定"), QStringLiteral("取消")}, parent),
      m_hisDelegate(delegate)
{
    setObjectName(QStringLiteral("CitySelectSheet"));
    // The list is copied once here, so replacing the shared list later does not change the rows of
    // an open sheet.
    m_citiesArray = StoreLists::sharedInstance()->cityArray();

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("CitySelectPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(
        QStringLiteral("#CitySelectPanel { background: #FFFFFF; }"
                       "#CitySelectToolbar { background: #F0F1F3; border-bottom: 1px solid #D5D8DD; }"
                       "#CitySelectToolbar QPushButton { border: none; background: transparent; color: #1F4E8C;"
                       " font-size: 16px; padding: 0 14px; }"
                       "QListWidget { border: none; font-size: 15px; outline: none; }"));
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *toolbar = new QWidget(m_panel);
    toolbar->setObjectName(QStringLiteral("CitySelectToolbar"));
    toolbar->setAttribute(Qt::WA_StyledBackground);
    toolbar->setFixedHeight(kToolbarHeight);
    auto *bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    // Cancel is laid out first, then a stretch, so cancel sits at the left and confirm at the
    // right. Each button passes its own index to clickButton.
    for (int i : {kCancelIndex, kConfirmIndex}) {
        auto *button = new QPushButton(m_buttonTitles.at(i), toolbar);
        button->setObjectName(i == kConfirmIndex ? QStringLiteral("CitySelectConfirm")
                                                 : QStringLiteral("CitySelectCancel"));
        button->setFixedHeight(kToolbarHeight);
        connect(button, &QPushButton::clicked, this, [this, i] { clickButton(i); });
        m_buttons.append(button);
        bar->addWidget(button);
        if (i == kCancelIndex)
            bar->addStretch();
    }
    // m_buttons in index order.
    std::swap(m_buttons[0], m_buttons[1]);
    column->addWidget(toolbar);
    auto *picker = new QWidget(m_panel);
    picker->setFixedHeight(kPickerHeight);
    auto *columns = new QHBoxLayout(picker);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(1);
    for (int c = 0; c < 2; ++c) {
        m_columns[c] = new QListWidget(picker);
        m_columns[c]->setObjectName(c == 0 ? QStringLiteral("CityColumn") : QStringLiteral("StoreColumn"));
        m_columns[c]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_columns[c]->setTextElideMode(Qt::ElideRight);
        // The rows draw themselves: one inset for every row, long names elided.
        m_columns[c]->setItemDelegate(new CitySelectRowDelegate(m_columns[c]));
        m_columns[c]->setUniformItemSizes(true);
        // With stretch 2 against 3, the city column gets about two fifths of the picker's width.
        columns->addWidget(m_columns[c], c == 0 ? 2 : 3);
        connect(m_columns[c], &QListWidget::itemClicked, this,
                [this, c](QListWidgetItem *item) { didSelectRow(m_columns[c]->row(item), c); });
    }
    column->addWidget(picker);

    for (const std::shared_ptr<CityShopModel> &city : std::as_const(m_citiesArray))
        m_columns[0]->addItem(city->cityname());

    // The booking form's current store starts chosen (the last match wins).
    const QString current = StoreLists::sharedInstance()->currentShopname();
    // Matches on shopid. A null current name matches nothing, which leaves both indices at 0.
    for (int c = 0; c < m_citiesArray.size(); ++c) {
        const QList<BaseShopModel> shops = m_citiesArray.at(c)->cityshop();
        for (int s = 0; s < shops.size(); ++s) {
            if (!current.isNull() && shops.at(s).shopid() == current) {
                m_provinceIndex = c;
                m_cityIndex = s;
            }
        }
    }
    reloadStores();
    // With no cities, nothing is selected. The store column was already filled for m_provinceIndex
    // just above.
    m_columns[0]->setCurrentRow(m_citiesArray.isEmpty() ? -1 : m_provinceIndex);
    m_columns[1]->setCurrentRow(m_cityIndex);
}

CitySelectSheet::~CitySelectSheet() = default;

QStringList CitySelectSheet::rowsInComponent(int component) const
{
    QStringList rows;
    // Any component other than 0 or 1 gives an empty list.
    if (component < 0 || component > 1)
        return rows;
    for (int i = 0; i < m_columns[component]->count(); ++i)
        rows << m_columns[component]->item(i)->text();
    return rows;
}

void CitySelectSheet::reloadStores()
{
    m_columns[1]->clear();
    if (m_provinceIndex < 0 || m_provinceIndex >= m_citiesArray.size())
        return;
    const CityShopModel &city = *m_citiesArray.at(m_provinceIndex);
    // That row is not a store. Confirming with it chosen leaves m_currentCity as it was, since the
    // city has no store at index 0.
    if (city.cityshop().isEmpty()) {
        // A city without stores shows its own name as the only row.
        m_columns[1]->addItem(city.cityname());
        return;
    }
    for (const BaseShopModel &shop : city.cityshop())
        m_columns[1]->addItem(shop.shopname());
}

void CitySelectSheet::didSelectRow(int row, int component)
{
    if (component == 0) {
        if (row < 0 || row >= m_citiesArray.size())
            return;
        // A new city rebuilds the store column first, so selecting row 0 there and resetting
        // m_cityIndex both refer to the new city's stores.
        m_provinceIndex = row;
        reloadStores();
        m_columns[0]->setCurrentRow(row);
        m_columns[1]->setCurrentRow(0);
        m_columns[1]->scrollToTop();
        m_cityIndex = 0;
    } else if (component == 1) {
        if (row < 0 || row >= m_columns[1]->count())
            return;
        m_cityIndex = row;
        m_columns[1]->setCurrentRow(row);
    }
}

void CitySelectSheet::confirm()
{
    clickButton(kConfirmIndex);
}

void CitySelectSheet::cancel()
{
    clickButton(kCancelIndex);
}

void CitySelectSheet::runCallback(int index)
{
    if (index != kConfirmIndex)
        return;
    // Indices out of range keep the previous m_currentCity, which stays null if nothing was
    // confirmed before.
    if (m_provinceIndex >= 0 && m_provinceIndex < m_citiesArray.size()) {
        const QList<BaseShopModel> shops = m_citiesArray.at(m_provinceIndex)->cityshop();
        if (m_cityIndex >= 0 && m_cityIndex < shops.size())
            m_currentCity = std::make_shared<BaseShopModel>(shops.at(m_cityIndex));
    }
    // A receiver of the signal may delete the sheet, and this guard keeps the delegate call from
    // touching a destroyed object.
    QPointer<CitySelectSheet> self(this);
    Q_EMIT dismissedWithCity(m_currentCity);
    if (!self)
        return;
    // The delegate is told only when it still exists and implements CitySelectSheetDelegate.
    if (auto *delegate = dynamic_cast<CitySelectSheetDelegate *>(m_hisDelegate.data()))
        delegate->dismissedWithCity(m_currentCity);
}

void CitySelectSheet::layoutPanel()
{
    if (!m_panel)
        return;
    // The panel is 44 + 216 = 260 px high and sits on the bottom edge, so in an 800 px overlay its
    // top is at y 540.
    m_panel->setFixedWidth(width());
    m_panel->setFixedHeight(kToolbarHeight + kPickerHeight);
    m_panel->move(0, height() - m_panel->height());
}
