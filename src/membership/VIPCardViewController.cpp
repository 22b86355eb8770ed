/*
 * A card-only membership screen: one quarter-turned card with the fixed card name and the
 * enterprise's display name, kept centred in the content on every resize.
 */
#include "membership/VIPCardViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"

#include "membership/VIPCardView.h"
#include "membership/VIPLayout.h"
#include "service/CurrentSession.h"

VIPCardViewController::VIPCardViewController(const QString &name, QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("VIPCardViewController"));
    UserModel *user = CurrentSession::userModel();
    // The given name wins; without one, the session's Vip_Name is used; with no user, the title is
    // empty.
    setTitleText(!name.isEmpty() ? name : user ? user->Vip_Name() : QString());
    m_card = new VIPCardView(true, contentView());
    m_card->setCardName(QString::fromUtf8(kCardName));
    m_card->setVantaName(KVConfig::getVantaName());
    // Centred now, and again in resizeEvent, because the content size can change after
    // construction.
    VIPLayout::centreCard(m_card, contentView());
}

void VIPCardViewController::btnIsPressend()
{
    showLeftViewController();
}

void VIPCardViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    VIPLayout::centreCard(m_card, contentView());
}
