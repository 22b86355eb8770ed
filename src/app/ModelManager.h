#pragma once

#include "app/FirstMenuModel.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class BaseShopModel;
class CalculatorModel;
class CityShopModel;
class CompanyModel;

// The one shared store: the menu, the calculator factors and choices, the
// enterprise profile, the device position and the store lists. Main thread only.
class ModelManager
{
public:
    // Sets the initial values, loads the calculator factors and the menu,
    // and becomes the shared instance.
    ModelManager();
    ~ModelManager();
    ModelManager(const ModelManager &) = delete;
    ModelManager &operator=(const ModelManager &) = delete;

    // The current store; constructs one (kept until exit) when there is none.
    static ModelManager *sharedInstance();

    // Loads menulist.json into MenuArray and startModel.
    void getMenuListJson();
    // Loads the documents copy of calculator.dat into calcuatorModel.
    void initCalculModel();
    // Reads a factor document; the calculator module installs it, and
    // without it there are no factors.
    using FactorReader = std::shared_ptr<const CalculatorModel> (*)(const QJsonValue &document);
    static void setFactorReader(FactorReader reader);

    const QList<FirstMenuModel> &MenuArray() const { return m_MenuArray; }
    QList<FirstMenuModel> &MenuArray() { return m_MenuArray; }
    void setMenuArray(const QList<FirstMenuModel> &menu) { m_MenuArray = menu; }
    // A copy of the first menu entry; absent when the menu is empty.
    const std::optional<FirstMenuModel> &startModel() const { return m_startModel; }
    void setStartModel(const std::optional<FirstMenuModel> &model) { m_startModel = model; }

    // The calculator factors, held through a pointer like the store records;
    // null when none could be read.
    const std::shared_ptr<const CalculatorModel> &calcuatorModel() const { return m_calcuatorModel; }
    void setCalcuatorModel(std::shared_ptr<const CalculatorModel> model) { m_calcuatorModel = std::move(model); }

    int typeTreparation() const { return m_typeTreparation; }
    void setTypeTreparation(int v) { m_typeTreparation = v; }
    int typeTbodyScratches() const { return m_typeTbodyScratches; }
    void setTypeTbodyScratches(int v) { m_typeTbodyScratches = v; }
    int typeTplaceOfOrigin() const { return m_typeTplaceOfOrigin; }
    void setTypeTplaceOfOrigin(int v) { m_typeTplaceOfOrigin = v; }
    int typeTlossCategory() const { return m_typeTlossCategory; }
    void setTypeTlossCategory(int v) { m_typeTlossCategory = v; }
    int typeTnatureCategory() const { return m_typeTnatureCategory; }
    void setTypeTnatureCategory(int v) { m_typeTnatureCategory = v; }
    int typeTnondeductibleCategory() const { return m_typeTnondeductibleCategory; }
    void setTypeTnondeductibleCategory(int v) { m_typeTnondeductibleCategory = v; }
    int typeTliabilityCategory() const { return m_typeTliabilityCategory; }
    void setTypeTliabilityCategory(int v) { m_typeTliabilityCategory = v; }
    int typeTpilferCategory() const { return m_typeTpilferCategory; }
    void setTypeTpilferCategory(int v) { m_typeTpilferCategory = v; }
    int typeTperforyear() const { return m_typeTperforyear; }
    void setTypeTperforyear(int v) { m_typeTperforyear = v; }
    int typeTfirstPeyFor() const { return m_typeTfirstPeyFor; }
    void setTypeTfirstPeyFor(int v) { m_typeTfirstPeyFor = v; }
    int personPrice() const { return m_personPrice; }
    void setPersonPrice(int v) { m_personPrice = v; }
    int typeTlogin() const { return m_typeTlogin; }
    void setTypeTlogin(int v) { m_typeTlogin = v; }
    int typeRigt() const { return m_typeRigt; }
    void setTypeRigt(int v) { m_typeRigt = v; }

    // The enterprise profile; absent until the start-up request ends.
    const std::optional<QJsonObject> &companyDic() const { return m_companyDic; }
    void setCompanyDic(const std::optional<QJsonObject> &profile) { m_companyDic = profile; }

    double lat() const { return m_lat; }
    void setLat(double v) { m_lat = v; }
    double lng() const { return m_lng; }
    void setLng(double v) { m_lng = v; }

    // Store records are held through shared pointers, so that this header
    // needs only their declarations; a null currentShop is "absent".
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
    QList<FirstMenuModel> m_MenuArray;
    std::optional<FirstMenuModel> m_startModel;
    std::shared_ptr<const CalculatorModel> m_calcuatorModel;
    int m_typeTreparation = 2;
    int m_typeTbodyScratches = 2;
    int m_typeTplaceOfOrigin = 1;
    int m_typeTlossCategory = 0;
    int m_typeTnatureCategory = 0;
    int m_typeTnondeductibleCategory = 0;
    int m_typeTliabilityCategory = 0;
    int m_typeTpilferCategory = 0;
    int m_typeTperforyear = 0;
    int m_typeTfirstPeyFor = 0;
    int m_personPrice = 50;
    int m_typeTlogin = 0;
    int m_typeRigt = 0;
    std::optional<QJsonObject> m_companyDic;
    double m_lat = 0;
    double m_lng = 0;
    std::shared_ptr<BaseShopModel> m_currentShop;
    QString m_currentShopname;
    QList<std::shared_ptr<CompanyModel>> m_CompanyArray;
    QList<std::shared_ptr<CityShopModel>> m_cityArray;
};
