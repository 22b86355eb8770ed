/*
 * Builds the screen offering two ways to register: a note, then two tappable rows stacked in the
 * content view. Each row pushes its own form onto the navigation stack: the phone row pushes
 * TelResginViewController and the e-mail row pushes VTLoginViewViewController. The constructor
 * builds the rows through choice, which turns a title and an optional second line into a
 * fixed-size button, and connects their clicked signals to telBtnPressed and emailBtnPressed. Each
 * time the screen is about to show, viewWillAppear sets the container's pan type to LeftOnly.
 */
#include "accounts/ResignViewController.h"

#include "accounts/TelResginViewController.h"
#include "accounts/VTLoginViewViewController.h"
#include "app/NavigationController.h"
#include "widgets/Icons.h"
#include "widgets/Palette.h"
#include "widgets/WrappedLabel.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kChoiceHeight = 64;
}

ResignViewController::ResignViewController(QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("ResignViewController"));
    setTitleText(QStringLiteral("注册"));
    setBackButtonVisible(true);

    auto *note = new WrappedLabel(QStringLiteral("如果您已经注册过凡塔账号请直接点击登录"), contentView());
    note->setObjectName(QStringLiteral("AccountNote"));
    note->setGeometry(16, 20, 288, 40);

    m_telButton = choice(QStringLiteral("手机号注册"), QStringLiteral("支持中国大陆地区手机用户"), 76);
    // The second row starts one row height plus a 12 px gap below the first: 76 + 64 + 12 = 152.
    // Its empty second line makes choice centre the title vertically.
    m_emailButton = choice(QStringLiteral("邮箱注册"), QString(), 76 + kChoiceHeight + 12);
    connect(m_telButton, &QPushButton::clicked, this, &ResignViewController::telBtnPressed);
    connect(m_emailButton, &QPushButton::clicked, this, &ResignViewController::emailBtnPressed);
}

QPushButton *ResignViewController::choice(const QString &title, const QString &line, int y)
{
    auto *button = new QPushButton(contentView());
    button->setObjectName(QStringLiteral("AccountChoice"));
    button->setGeometry(16, y, 288, kChoiceHeight);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(title);
    auto *titleLabel = new QLabel(title, button);
    titleLabel->setObjectName(QStringLiteral("AccountChoiceTitle"));
    // The labels let mouse events through to the button beneath, so a press anywhere on a row
    // still makes the button emit clicked.
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *chevron = new QLabel(button);
    chevron->setPixmap(Icons::pixmap(Icons::Kind::Chevron, 12, Palette::kSecondaryText, devicePixelRatioF()));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The chevron ends 16 px short of the right edge (288 − 28 + 12 = 272) and is centred
    // vertically: (64 − 12) / 2 = 26.
    chevron->setGeometry(288 - 28, (kChoiceHeight - 12) / 2, 12, 12);
    // With no second line the title spans the whole 64 px row and so sits centred; otherwise it
    // moves up to y 10 to leave room for the line at y 34.
    if (line.isEmpty()) {
        titleLabel->setGeometry(16, 0, 220, kChoiceHeight);
    } else {
        titleLabel->setGeometry(16, 10, 220, 24);
        auto *lineLabel = new QLabel(line, button);
        lineLabel->setObjectName(QStringLiteral("SecondaryText"));
        lineLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        lineLabel->setGeometry(16, 34, 240, 20);
    }
    return button;
}

void ResignViewController::viewWillAppear()
{
    BaseViewController::viewWillAppear();
    setContainerPanType(PanType::LeftOnly);
}

void ResignViewController::telBtnPressed()
{
    // Without a navigation controller the press does nothing.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new TelResginViewController);
}

void ResignViewController::emailBtnPressed()
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new VTLoginViewViewController);
}
