/*
 * Builds the shared store: the constructor makes each registered module's launch state, loads the
 * menu, and only then makes the store the shared instance. Module registration adds maker
 * functions to a process-wide list. Every new store calls each maker once, so each store starts
 * with fresh module state. getMenuListJson refreshes the documents copy of the menu file from the
 * packaged resource, then builds the menu from the packaged bytes and drops hidden entries.
 */
#include "app/ModelManager.h"

#include "service/UserModel.h"
#include "app/ModuleCode.h"
#include "app/PackagedFile.h"
#include "platform/AppPaths.h"
#include "platform/FileContent.h"
#include "service/LogMask.h"
#include "service/CommUtils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {
constexpr const char *kMenuFile = "menulist.json";

// A function-local static, so the list is built on first use by whichever registration or store
// reaches it first, whatever the order of static initialisation.
QList<ModelManager::ModuleState> &moduleStates()
{
    static QList<ModelManager::ModuleState> makers;
    return makers;
}
}

ModelManager::ModelManager()
{
    for (ModuleState make : std::as_const(moduleStates()))
        m_moduleStates.push_back(make());
    getMenuListJson();
    // Runs last, after the module states and the menu are in place.
    becomeShared();
}

ModelManager::~ModelManager() = default;

void ModelManager::addModuleState(ModuleState make)
{
    // Null and duplicate makers are ignored, so registering twice still gives one state per store.
    if (make && !moduleStates().contains(make))
        moduleStates().append(make);
}

void ModelManager::getMenuListJson()
{
    // Each entry sets its module title in the session; the file is written once.
    const UserModel::SaveBatch titles;
    // Cleared first so a second call rebuilds the menu instead of appending to it. startModel
    // stays absent if no entry survives.
    m_MenuArray.clear();
    m_startModel.reset();

    const QString resource = AppPaths::resourcePath(QLatin1String(kMenuFile));
    const QString copy = CommUtils::filePath(QLatin1String(kMenuFile));
    const QByteArray shipped = PackagedFile::read(resource);
    // The documents copy is refreshed from the resource on every start (one
    // that already matches it is left as it is); it is never read.
    if (shipped.isEmpty() || !FileContent::holds(copy, shipped, PackagedFile::kCopyPermissions)) {
        // The old copy is removed only when the resource exists to replace it. With no resource,
        // an existing copy is kept.
        if (QFile::exists(resource) && QFile::exists(copy))
            QFile::remove(copy);
        // Also covers a copy that was never made.
        if (!QFile::exists(copy))
            PackagedFile::copy(resource, copy);
    }

    // The menu is parsed from the packaged bytes in the shape {"value": {"value": [entries]}}. Any
    // other shape, or empty bytes, leaves the menu empty.
    const QJsonValue root = CommUtils::parseJson(shipped);
    const QJsonValue dictionary =
        root.isObject() ? root.toObject().value(QLatin1String("value")) : QJsonValue(QJsonValue::Undefined);
    LogMask::logDictionary(dictionary);

    if (dictionary.isObject()) {
        const QJsonValue entries = dictionary.toObject().value(QLatin1String("value"));
        if (entries.isArray()) {
            for (const QJsonValue &entry : entries.toArray()) {
                std::optional<FirstMenuModel> model = FirstMenuModel::initWithDictionary(entry);
                // Entries that fail to parse or carry the hidden code are skipped.
                if (model && model->code() != QLatin1String(ModuleCode::kHiddenCode))
                    m_MenuArray.append(std::move(*model));
            }
        }
    }
    if (!m_MenuArray.isEmpty())
        m_startModel = m_MenuArray.first();
}
