/*
 * Shows the invitation to a logged-in user who has no application: an unturned card picture, the
 * invitation text and a primary button, stacked from the top and centred. Pressing the button
 * pushes the application form with fromAgainRealp false, so that form asks the server for the
 * status before deciding what to show. Layout runs once at construction and again on every resize.
 */
#include "membership/VIPApplyViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/NavigationController.h"

#include "membership/VIPCardView.h"
#include "membership/VIPCardViewController.h"
#include "membership/VIPLayout.h"
#include "membership/VTVIPViewController.h"
#include "service/CurrentSession.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kPictureTop = 28;
constexpr int kPictureWidth = 260;
constexpr int kApplyGap = 24;
} // namespace

VIPApplyViewController::VIPApplyViewController(QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("VIPApplyViewController"));
    if (UserModel *user = CurrentSession::userModel())
        setTitleText(user->Vip_Name());
    // Unturned, so the card lies flat and keeps its landscape shape, unlike the quarter-turned
    // card on the other screens.
    m_picture = new VIPCardView(false, contentView());
    m_picture->setCardName(QString::fromUtf8(VIPCardViewController::kCardName));
    m_picture->setVantaName(KVConfig::getVantaName());
    m_text = VIPLayout::message(QString::fromUtf8(kInvitation), contentView());
    m_text->setObjectName(QStringLiteral("VIPInvitation"));
    m_apply = VIPLayout::button(QString::fromUtf8(kApplyTitle), contentView(), true);
    connect(m_apply, &QPushButton::clicked, this, &VIPApplyViewController::applyPressed);
    layoutContent();
}

void VIPApplyViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutContent();
}

void VIPApplyViewController::layoutContent()
{
    const int w = contentView()->width();
    const int inner = w - 2 * VIPLayout::kMargin;
    // The picture keeps the card's aspect ratio at a fixed width, in integer arithmetic: 260 * 240
    // / 380 = 164.
    const int pictureHeight = kPictureWidth * VIPCardView::kCardHeight / VIPCardView::kCardWidth;
    int y = kPictureTop;
    // With a content width of 360, the picture sits at x 50, y 28; the text starts at 28 + 164 +
    // 24 = 216 and is 320 wide.
    m_picture->setGeometry((w - kPictureWidth) / 2, y, kPictureWidth, pictureHeight);
    y += pictureHeight + kApplyGap;
    // The text's height depends on how it wraps at the inner width, so it is measured again on
    // each layout.
    const int textHeight = VIPLayout::heightFor(m_text, inner);
    m_text->setGeometry(VIPLayout::kMargin, y, inner, textHeight);
    y += textHeight + kApplyGap;
    m_apply->setGeometry(VIPLayout::kMargin, y, inner, VIPLayout::kButtonHeight);
}

void VIPApplyViewController::applyPressed()
{
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new VTVIPViewController(false));
}

// The base class's title-bar button slot: here it opens the left-hand controller.
void VIPApplyViewController::btnIsPressend()
{
    showLeftViewController();
}
