#include "app/LumenarAppDelegate.h"

#include "accounts/UserModel.h"
#include "app/KVConfig.h"
#include "app/ModelManager.h"
#include "platform/AppPaths.h"

namespace {
QPointer<LumenarAppDelegate> g_delegate;
}

LumenarAppDelegate::LumenarAppDelegate(QObject *parent)
    : QObject(parent)
{
    g_delegate = this;
}

LumenarAppDelegate::~LumenarAppDelegate() = default;

LumenarAppDelegate *LumenarAppDelegate::instance()
{
    return g_delegate;
}

void LumenarAppDelegate::setUserModel(std::unique_ptr<UserModel> model)
{
    m_userModel = std::move(model);
}

void LumenarAppDelegate::setModelManager(std::unique_ptr<ModelManager> manager)
{
    m_modelManager = std::move(manager);
}

void LumenarAppDelegate::initConfig()
{
    KVConfig::registerConfigFile(AppPaths::resourcePath(QStringLiteral("config.plist")));
}
