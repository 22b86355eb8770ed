#include "membership/VIPCardViewController.h"

#include "accounts/UserModel.h"
#include "app/KVConfig.h"
#include "app/RSwipeViewController.h"
#include "membership/VIPCardView.h"
#include "membership/VIPLayout.h"
#include "util/CommUtils.h"

VIPCardViewController::VIPCardViewController(const QString &name, QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("VIPCardViewController"));
    UserModel *user = CommUtils::userModel();
    setTitleText(!name.isEmpty() ? name : user ? user->Vip_Name() : QString());
    m_card = new VIPCardView(true, contentView());
    m_card->setCardName(QString::fromUtf8(kCardName));
    m_card->setVantaName(KVConfig::getVantaName());
    VIPLayout::centreCard(m_card, contentView());
}

void VIPCardViewController::btnIsPressend()
{
    if (RSwipeViewController *swipe = swipeViewController())
        swipe->showLeftViewController();
}

void VIPCardViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    VIPLayout::centreCard(m_card, contentView());
}
