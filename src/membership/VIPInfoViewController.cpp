/*
 * Shows the member's status once, when the view loads. Status 1 gets a turned card. Statuses 0, 2
 * and 3 get a badge and a message; 0 also gets a scrolling reason and "again" button. All three
 * get the call button. The show methods only create widgets; layoutContent places whichever of
 * them exist, and resizeEvent runs it again. The call button reads the enterprise profile's
 * numbers and offers them in an action sheet. The again button resets the status and pushes the
 * form.
 */
#include "membership/VIPInfoViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/ModelManager.h"
#include "app/NavigationController.h"

#include "app/VIPStatusFields.h"
#include "membership/VIPCardView.h"
#include "membership/VIPLayout.h"
#include "membership/VIPStatusBadge.h"
#include "membership/VTVIPViewController.h"
#include "platform/ActionSheet.h"
#include "service/CommUtils.h"
#include "util/PhoneCall.h"
#include "widgets/FlickScroll.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>

namespace {

constexpr int kBadgeTop = 28;
constexpr int kReasonPx = 14;
constexpr int kReasonAreaHeight = 120;
constexpr int kGap = 18;

// "prefix%@" with the text, or the empty text when there is none.
QString lineOrEmpty(const char *format, const QString &value)
{
    // For example, "No.%1" with "123" gives "No.123". An empty value gives empty text, which the
    // card does not draw.
    return value.isEmpty() ? QString() : QString::fromUtf8(format).arg(value);
}

} // namespace

VIPInfoViewController::VIPInfoViewController(QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("VIPInfoViewController"));
}

void VIPInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Without a user, no content is built and m_shownStatus stays -1.
    UserModel *user = CommUtils::userModel();
    if (!user)
        return;
    setTitleText(user->Vip_Name());
    const int status = VIPStatusFields::status(*user);
    switch (status) {
    case 0: {
        showMessage(QString::fromUtf8(kRejected), true);
        break;
    }
    case 1: showCard(); break;
    case 2: showMessage(QString::fromUtf8(kSubmitted), false); break;
    case 3: showMessage(QString::fromUtf8(kUnderReview), false); break;
    // Any other status, such as 4, builds nothing and leaves m_shownStatus at -1, so layoutContent
    // places nothing.
    default: return;
    }
    m_shownStatus = status;
    layoutContent();
}

void VIPInfoViewController::showCard()
{
    // Reached only from viewDidLoad, after the user has been checked, so user is not null here.
    UserModel *user = CommUtils::userModel();
    // The card keeps the module's title, as the other states do: a bar
    // without a title reads as a screen still loading.
    m_card = new VIPCardView(true, contentView());
    m_card->setCardName(lineOrEmpty("移动通%1", user->VIPCardName()));
    m_card->setVantaName(KVConfig::getVantaName());
    m_card->setValidText(lineOrEmpty("有效期：%1", user->VIPendtime()));
    m_card->setNumberText(lineOrEmpty("No.%1", user->VIPCardNO()));
    m_card->show();
}

void VIPInfoViewController::showMessage(const QString &text, bool withReason)
{
    UserModel *user = CommUtils::userModel();
    const int status = VIPStatusFields::status(*user);
    // The badge's kind is worked out again from the stored status: 0 is Rejected, 2 is Submitted,
    // and anything else is UnderReview.
    m_badge = new VIPStatusBadge(status == 0       ? VIPStatusBadge::Kind::Rejected
                                     : status == 2 ? VIPStatusBadge::Kind::Submitted
                                                   : VIPStatusBadge::Kind::UnderReview,
                                 contentView());
    m_message = VIPLayout::message(text, contentView());
    m_message->setObjectName(QStringLiteral("VIPStatusMessage"));
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (withReason) {
        m_reasonArea = new QScrollArea(contentView());
        m_reasonArea->setObjectName(QStringLiteral("VIPReasonArea"));
        m_reasonArea->setFrameShape(QFrame::NoFrame);
        m_reasonArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The reason keeps the area's width and grows downwards.
        m_reasonArea->setWidgetResizable(true);
        m_reasonArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // On the screen's own ground, not the toolkit's grey.
        m_reasonArea->viewport()->setAutoFillBackground(false);
        const QString reason = user->VIPreason();
        // An empty reason becomes a single space rather than empty text. A given reason is
        // prefixed with "原因：".
        m_reason = VIPLayout::message(reason.isEmpty() ? QStringLiteral(" ") : QStringLiteral("原因：%1").arg(reason),
                                      nullptr, kReasonPx);
        m_reason->setObjectName(QStringLiteral("SecondaryText"));
        m_reasonArea->setWidget(m_reason);
        FlickScroll::enable(m_reasonArea);
    }
    // The call button is primary only when it stands alone; in the rejected state, the again
    // button is primary instead.
    m_telButton = VIPLayout::button(QString::fromUtf8(kCallTitle), contentView(), !withReason);
    connect(m_telButton, &QPushButton::clicked, this, &VIPInfoViewController::telephone);
    if (withReason) {
        m_againButton = VIPLayout::button(QString::fromUtf8(kApplyAgainTitle), contentView(), true);
        connect(m_againButton, &QPushButton::clicked, this, &VIPInfoViewController::applyAgain);
    }
    // These widgets are added to a content view that may already be visible, and Qt leaves such
    // children hidden until they are shown.
    for (QWidget *w : contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->show();
}

void VIPInfoViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutContent();
}

void VIPInfoViewController::layoutContent()
{
    const int w = contentView()->width();
    const int inner = w - 2 * VIPLayout::kMargin;
    if (m_card)
        VIPLayout::centreCard(m_card, contentView());
    // No message means the card state, or no content at all; the badge, message and buttons exist
    // only together.
    if (!m_message)
        return;
    int y = kBadgeTop;
    m_badge->setGeometry((w - VIPStatusBadge::kSide) / 2, y, VIPStatusBadge::kSide, VIPStatusBadge::kSide);
    y += VIPStatusBadge::kSide + kGap;
    const int messageHeight = VIPLayout::heightFor(m_message, inner);
    m_message->setGeometry(VIPLayout::kMargin, y, inner, messageHeight);
    y += messageHeight + kGap;
    if (m_reasonArea) {
        m_reasonArea->setGeometry(VIPLayout::kMargin, y, inner, kReasonAreaHeight);
        y += kReasonAreaHeight + kGap;
        // The two buttons share the inner width with a 12-unit gap. With w 360 and inner 320, half
        // is 154: the call button runs from 20 to 174, and the again button from 186 to 340.
        const int half = (inner - 12) / 2;
        m_telButton->setGeometry(VIPLayout::kMargin, y, half, VIPLayout::kButtonHeight);
        m_againButton->setGeometry(w - VIPLayout::kMargin - half, y, half, VIPLayout::kButtonHeight);
    } else {
        m_telButton->setGeometry(VIPLayout::kMargin, y, inner, VIPLayout::kButtonHeight);
    }
}

QStringList VIPInfoViewController::customerServiceNumbers()
{
    ModelManager *store = ModelManager::sharedInstance();
    // Any missing link gives an empty list: no store, no profile, or an empty profile.
    if (!store || !store->companyDic() || store->companyDic()->isEmpty())
        return {};
    const QJsonValue phone = store->companyDic()->value(QLatin1String("phone"));
    if (CommUtils::isEmpty(phone))
        return {};
    // Comma-separated numbers give one entry each; a single number gives a one-item list. The
    // parts are not trimmed.
    return phone.toString().split(QLatin1Char(','));
}

void VIPInfoViewController::telephone()
{
    const QStringList numbers = customerServiceNumbers();
    if (numbers.isEmpty()) {
        CommUtils::showMessageWithStr(QString::fromUtf8(kNoContact));
        return;
    }
    // Cancel is added after the numbers, so its index equals the count: with two numbers, it is
    // index 2.
    auto *sheet = new ActionSheet(QString::fromUtf8(kCallTitle), numbers + QStringList{QString::fromUtf8(kCancel)},
                                  int(numbers.size()));
    sheet->setCallback([numbers](ActionSheet *s, int index) {
        // Only a number's own index dials; cancel and any out-of-range index do nothing.
        if (index != s->cancelButtonIndex() && index >= 0 && index < numbers.size())
            PhoneCall::call(numbers.at(index));
    });
    sheet->show();
}

void VIPInfoViewController::applyAgain()
{
    // The status is changed in memory only, not saved. The form is pushed with fromAgainRealp
    // true, so it skips the status request and initView decides from this stored value.
    if (UserModel *user = CommUtils::userModel())
        user->setVIPstatus(QStringLiteral("4"));
    if (NavigationController *nav = navigationController())
        nav->pushViewController(new VTVIPViewController(true));
}

void VIPInfoViewController::btnIsPressend()
{
    showLeftViewController();
}
