#pragma once

#include "app/FirstMenuModel.h"
#include "app/LaunchShared.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The shared store of the app core: the menu, the enterprise profile and who
// started a login. Each module keeps its own state (the calculator its
// factors and choices, the stores their lists and the position) in classes
// of its own, made here with each store so that every launch starts afresh.
// Main thread only.
class ModelManager : public LaunchShared<ModelManager>
{
public:
    // Sets the initial values, makes the modules' launch state (the
    // calculator reads its factors there) and loads the menu, and becomes the
    // shared instance.
    ModelManager();
    ~ModelManager();

    // Makes one module's state for a launch; the store keeps it as long as
    // itself. Added by the module's registration, once per function.
    using ModuleState = std::shared_ptr<void> (*)();
    static void addModuleState(ModuleState make);

    // Loads menulist.json into MenuArray and startModel.
    void getMenuListJson();

    const QList<FirstMenuModel> &MenuArray() const { return m_MenuArray; }
    QList<FirstMenuModel> &MenuArray() { return m_MenuArray; }
    void setMenuArray(const QList<FirstMenuModel> &menu) { m_MenuArray = menu; }
    // A copy of the first menu entry; absent when the menu is empty.
    const std::optional<FirstMenuModel> &startModel() const { return m_startModel; }
    void setStartModel(const std::optional<FirstMenuModel> &model) { m_startModel = model; }

    // 1 while the login under way was started by the VIP entry.
    int typeTlogin() const { return m_typeTlogin; }
    void setTypeTlogin(int v) { m_typeTlogin = v; }

    // The enterprise profile; absent until the start-up request ends.
    const std::optional<QJsonObject> &companyDic() const { return m_companyDic; }
    void setCompanyDic(const std::optional<QJsonObject> &profile) { m_companyDic = profile; }

private:
    QList<FirstMenuModel> m_MenuArray;
    std::optional<FirstMenuModel> m_startModel;
    int m_typeTlogin = 0;
    std::optional<QJsonObject> m_companyDic;
    std::vector<std::shared_ptr<void>> m_moduleStates;
};
