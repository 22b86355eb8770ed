#include "app/ModelManager.h"

#include "accounts/UserModel.h"
#include "app/ModuleCode.h"
#include "platform/AppPaths.h"
#include "platform/FileContent.h"
#include "service/LogMask.h"
#include "util/CommUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {
ModelManager *g_current = nullptr;
ModelManager::FactorReader g_factorReader = nullptr;

constexpr const char *kMenuFile = "menulist.json";
constexpr const char *kCalculatorFile = "calculator.dat";

// Our JSON files are a few kilobytes; anything far past that is not one.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly) || f.size() > kMaxFileBytes)
        return {};
    return f.read(kMaxFileBytes);
}

constexpr QFileDevice::Permissions kCopyPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Copies a packaged file into the documents folder. A copy of a built-in
// resource comes out read-only, so the copy is made writable for the owner.
void copyResource(const QString &from, const QString &to)
{
    if (QFile::copy(from, to))
        QFile::setPermissions(to, kCopyPermissions);
}

std::shared_ptr<const CalculatorModel> factorsOf(const QByteArray &document)
{
    return g_factorReader ? g_factorReader(CommUtils::parseJson(document)) : nullptr;
}
}

ModelManager::ModelManager()
{
    initCalculModel();
    getMenuListJson();
    g_current = this;
}

ModelManager::~ModelManager()
{
    if (g_current == this)
        g_current = nullptr;
}

ModelManager *ModelManager::sharedInstance()
{
    if (!g_current) {
        static std::unique_ptr<ModelManager> owner;
        owner = std::make_unique<ModelManager>();
    }
    return g_current;
}

void ModelManager::getMenuListJson()
{
    // Each entry sets its module title in the session; the file is written once.
    const UserModel::SaveBatch titles;
    m_MenuArray.clear();
    m_startModel.reset();

    const QString resource = AppPaths::resourcePath(QLatin1String(kMenuFile));
    const QString copy = CommUtils::filePath(QLatin1String(kMenuFile));
    const QByteArray shipped = readAll(resource);
    // The documents copy is refreshed from the resource on every start (one
    // that already matches it is left as it is); it is never read.
    if (shipped.isEmpty() || !FileContent::holds(copy, shipped, kCopyPermissions)) {
        if (QFile::exists(resource) && QFile::exists(copy))
            QFile::remove(copy);
        if (!QFile::exists(copy))
            copyResource(resource, copy);
    }

    const QJsonValue root = CommUtils::parseJson(shipped);
    const QJsonValue dictionary =
        root.isObject() ? root.toObject().value(QLatin1String("value")) : QJsonValue(QJsonValue::Undefined);
    LogMask::logDictionary(dictionary);

    if (dictionary.isObject()) {
        const QJsonValue entries = dictionary.toObject().value(QLatin1String("value"));
        if (entries.isArray()) {
            for (const QJsonValue &entry : entries.toArray()) {
                std::optional<FirstMenuModel> model = FirstMenuModel::initWithDictionary(entry);
                if (model && model->code() != QLatin1String(ModuleCode::kHiddenCode))
                    m_MenuArray.append(std::move(*model));
            }
        }
    }
    if (!m_MenuArray.isEmpty())
        m_startModel = m_MenuArray.first();
}

void ModelManager::setFactorReader(FactorReader reader)
{
    g_factorReader = reader;
}

void ModelManager::initCalculModel()
{
    const QString resource = AppPaths::resourcePath(QLatin1String(kCalculatorFile));
    const QString copy = CommUtils::filePath(QLatin1String(kCalculatorFile));
    // An existing documents copy is kept: it is the one read.
    if (!QFile::exists(copy))
        copyResource(resource, copy);
    m_calcuatorModel = factorsOf(readAll(copy));
    if (m_calcuatorModel)
        return;
    // A damaged copy: the shipped factors serve, and replace the copy (a
    // folder in its place is left alone).
    qWarning("calculator factors unusable, using the shipped ones: %s", qPrintable(copy));
    m_calcuatorModel = factorsOf(readAll(resource));
    if (m_calcuatorModel && !QFileInfo(copy).isDir() && QFile::remove(copy))
        copyResource(resource, copy);
}
