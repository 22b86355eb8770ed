#pragma once

#include "platform/ButtonOverlay.h"
#include "stores/BaseShopModel.h"
#include "stores/CityShopModel.h"

#include <QList>
#include <QPointer>
#include <memory>

class QListWidget;

// A sheet rising from the bottom with a two-column picker: the cities of the
// shared cityArray on the left, the chosen city's stores on the right, and
// the buttons "确定" and "取消". Confirming tells the delegate the store
// chosen (dismissedWithCity, when the delegate implements
// CitySelectSheetDelegate) and closes the sheet; cancelling only closes it.
//
//     auto *sheet = new CitySelectSheet(this);   // this: a QObject that is
//     sheet->show();                             // a CitySelectSheetDelegate
//
// The store whose shopid is the shared currentShopname starts chosen.
class CitySelectSheet : public ButtonOverlay
{
    Q_OBJECT
public:
    static constexpr int kConfirmIndex = 0;
    static constexpr int kCancelIndex = 1;
    static constexpr int kToolbarHeight = 44;
    static constexpr int kPickerHeight = 216;

    // initWithDelegate: the delegate is not owned.
    explicit CitySelectSheet(QObject *delegate, QWidget *parent = nullptr);
    ~CitySelectSheet() override;

    const QList<std::shared_ptr<CityShopModel>> &citiesArray() const { return m_citiesArray; }
    int provinceIndex() const { return m_provinceIndex; }
    int cityIndex() const { return m_cityIndex; }
    // The store confirmed; null until then.
    std::shared_ptr<BaseShopModel> currentCity() const { return m_currentCity; }
    QObject *hisDelegate() const { return m_hisDelegate; }
    QListWidget *cityColumn() const { return m_columns[0]; }
    QListWidget *storeColumn() const { return m_columns[1]; }

    // The rows of a column as shown.
    QStringList rowsInComponent(int component) const;
    // The picker's choice of a row (column 0: city, column 1: store).
    void didSelectRow(int row, int component);
    void confirm();
    void cancel();

Q_SIGNALS:
    void dismissedWithCity(const std::shared_ptr<BaseShopModel> &city);

protected:
    void layoutPanel() override;
    void runCallback(int index) override;

private:
    void reloadStores();

    QList<std::shared_ptr<CityShopModel>> m_citiesArray;
    int m_provinceIndex = 0;
    int m_cityIndex = 0;
    std::shared_ptr<BaseShopModel> m_currentCity;
    QPointer<QObject> m_hisDelegate;
    QListWidget *m_columns[2] = {nullptr, nullptr};
};
