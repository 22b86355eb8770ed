#pragma once

#include "app/LaunchShared.h"

#include <QList>
#include <QString>
#include <memory>

class BaseShopModel;
class CityShopModel;
class CompanyModel;

// The store and city lists last loaded, and the store chosen in the booking
// form: the store screens, the city pane, the map and the booking form share
// them. One per launch (made with the shared store, see StoresModule).
class StoreLists : public LaunchShared<StoreLists>
{
public:
    StoreLists();
    ~StoreLists();

    // Records are held through shared pointers; a null currentShop is "absent".
    const std::shared_ptr<BaseShopModel> &currentShop() const { return m_currentShop; }
    void setCurrentShop(const std::shared_ptr<BaseShopModel> &shop) { m_currentShop = shop; }
    // Holds the booking form's store identifier; null when absent.
    QString currentShopname() const { return m_currentShopname; }
    void setCurrentShopname(const QString &id) { m_currentShopname = id; }
    const QList<std::shared_ptr<CompanyModel>> &CompanyArray() const { return m_CompanyArray; }
    void setCompanyArray(const QList<std::shared_ptr<CompanyModel>> &stores) { m_CompanyArray = stores; }
    const QList<std::shared_ptr<CityShopModel>> &cityArray() const { return m_cityArray; }
    void setCityArray(const QList<std::shared_ptr<CityShopModel>> &cities) { m_cityArray = cities; }

private:
    std::shared_ptr<BaseShopModel> m_currentShop;
    QString m_currentShopname;
    QList<std::shared_ptr<CompanyModel>> m_CompanyArray;
    QList<std::shared_ptr<CityShopModel>> m_cityArray;
};
