/*
 * Copies a menu title into the matching module-title field of the current UserModel, chosen by the
 * entry's code converted to an integer, then saves the session.
 */
#include "app/CodeName.h"

#include "service/UserModel.h"
#include "app/ModuleCode.h"
#include "service/CommUtils.h"

#include <QJsonValue>

void CodeName::CodeNameWithCode(const QString &code, const QString &name)
{
    UserModel *user = CommUtils::userModel();
    // Without a user model there is nowhere to store the title, so nothing is saved either.
    if (!user)
        return;

    // A code matching none of the listed ModuleCode values falls to default and changes no title.
    switch (CommUtils::intValue(QJsonValue(code))) {
    case ModuleCode::Offer: user->setOffer_Name(name); break;
    case ModuleCode::Article: user->setArticl_Name(name); break;
    case ModuleCode::ReAdvisory: user->setAnswer_Name(name); break;
    case ModuleCode::WantAdvisor: user->setWant_Ad_Name(name); break;
    case ModuleCode::TelList: user->setTel_Ad_Name(name); break;
    case ModuleCode::Introduction: user->setIntroduce_Name(name); break;
    case ModuleCode::StoresInfo: user->setShop_Name(name); break;
    case ModuleCode::Certification: user->setCategory_Name(name); break;
    case ModuleCode::Vip: user->setVip_Name(name); break;
    case ModuleCode::Login: user->setLogin_Name(name); break;
    case ModuleCode::Feedback: user->setFeedBack_Name(name); break;
    case ModuleCode::About: user->setAbout_Name(name); break;
    case ModuleCode::Weather: user->setWeather_Name(name); break;
    case ModuleCode::Calculator: user->setPay_Name(name); break;
    case ModuleCode::InsuranceTel: user->setInsurance_Name(name); break;
    default: break;
    }
    // Reached whether or not a case matched, so each call writes the session.
    user->saveData();
}
