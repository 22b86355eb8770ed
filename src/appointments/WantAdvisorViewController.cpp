#include "appointments/WantAdvisorViewController.h"

#include "accounts/UserModel.h"
#include "app/KVConfig.h"
#include "app/ModelManager.h"
#include "app/RSwipeViewController.h"
#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "util/CommUtils.h"
#include "util/MessageView.h"
#include "util/NoticeFrame.h"
#include "util/RequestFailure.h"
#include "widgets/Icons.h"
#include "widgets/Palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

WantAdvisorViewController::WantAdvisorViewController(const QString &name, QWidget *parent)
    : AppointmentFormViewController(parent)
{
    setObjectName(QStringLiteral("WantAdvisorViewController"));
    UserModel *user = CommUtils::userModel();
    setTitleText(name.isEmpty() && user ? user->Want_Ad_Name() : name);

    buildForm(QString::fromUtf8(kStoreTitle));
    m_storeButton = new QPushButton(formContent());
    m_storeButton->setObjectName(QStringLiteral("FormChooser"));
    m_storeButton->setFlat(true);
    m_storeButton->setFocusPolicy(Qt::NoFocus);
    m_storeButton->setIcon(Icons::chevron(Palette::kSecondaryText));
    m_storeButton->setLayoutDirection(Qt::RightToLeft);
    m_storeButton->setGeometry(storeValueRect());
    m_storeButton->hide();
    connect(m_storeButton, &QPushButton::clicked, this, &WantAdvisorViewController::storeBtnPressed);
    m_storeHelpButton = new QPushButton(QStringLiteral("?"), formContent());
    m_storeHelpButton->setObjectName(QStringLiteral("FormHelpButton"));
    m_storeHelpButton->setFocusPolicy(Qt::NoFocus);
    m_storeHelpButton->setGeometry(storeHelpRect());
    m_storeHelpButton->hide();
    connect(m_storeHelpButton, &QPushButton::clicked, this, &WantAdvisorViewController::storeHelpPressed);

    m_noticeView = new MessageView(QRect(0, 0, 100, CommUtils::kNoticeHeight), this);
    m_noticeView->setObjectName(QStringLiteral("WantAdvisorNotice"));

    sendCityRequest();
    sendTypeRequest();
}

void WantAdvisorViewController::sendCityRequest()
{
    m_cityRequest.issue(this, NetURL::VantaShopCityListWithId(KVConfig::getVantaID()),
                        &WantAdvisorViewController::CityRequestDiFinish,
                        &WantAdvisorViewController::CityRequestDidFail);
}

WantAdvisorViewController::~WantAdvisorViewController()
{
    m_cityRequest.cancel();
}

void WantAdvisorViewController::CityRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    m_cityRequest.cancel();
    if (root.isUndefined())
        return;
    m_cityModelArray = AppointmentCity::listFrom(ResponseEnvelope(root).value());
    if (m_cityModelArray.isEmpty()) {
        noStores();
        return;
    }
    // The store picked last, when it is still offered; else the first one.
    ModelManager *store = ModelManager::sharedInstance();
    const QString last = store->currentShopname();
    m_currentModel = m_cityModelArray.first().cityshop.first();
    if (!last.isEmpty()) {
        for (const AppointmentCity &city : std::as_const(m_cityModelArray))
            for (const AppointmentShop &shop : city.cityshop)
                if (shop.shopid == last)
                    m_currentModel = shop;
    }
    showStore();
    m_storeButton->show();
    m_storeHelpButton->show();
}

void WantAdvisorViewController::CityRequestDidFail(HttpRequest *)
{
    m_cityRequest.cancel();
    RequestFailure::report();
    m_currentModel = AppointmentShop{QStringLiteral(""), QStringLiteral(""), QString(), 0, 0};
    m_cityModelArray.clear();
    ModelManager::sharedInstance()->setCurrentShopname(QStringLiteral(""));
    storeLabel()->setText(QString::fromUtf8(kNoStores));
    m_storeButton->hide();
    m_storeHelpButton->hide();
}

void WantAdvisorViewController::noStores()
{
    storeLabel()->setText(QString::fromUtf8(kNoStores));
    m_storeButton->hide();
    m_storeHelpButton->hide();
}

void WantAdvisorViewController::showStore()
{
    storeLabel()->setText(m_currentModel.shopname);
    ModelManager::sharedInstance()->setCurrentShopname(m_currentModel.shopid.isNull() ? QStringLiteral("")
                                                                                      : m_currentModel.shopid);
}

void WantAdvisorViewController::dismissedWithCity(const AppointmentShop &shop)
{
    m_currentModel = shop;
    showStore();
}

void WantAdvisorViewController::storeBtnPressed()
{
    endEditing();
    scrollToChoice();
}

void WantAdvisorViewController::storeHelpPressed()
{
    endEditing();
}

QString WantAdvisorViewController::validationMessage() const
{
    if (CommUtils::isEmpty(dateField()->text()))
        return QString::fromUtf8(kDateMissing);
    if (CommUtils::isEmpty(nameField()->text()))
        return QString::fromUtf8(kNameMissing);
    if (CommUtils::isEmpty(mobileField()->text()))
        return QString::fromUtf8(kMobileMissing);
    return QString();
}

void WantAdvisorViewController::showNotice(const QString &text)
{
    const QRect frame = NoticeFrame::forText(text);
    const QPoint at = window() == this ? frame.topLeft() : mapFrom(window(), frame.topLeft());
    m_noticeView->setGeometry(QRect(at, frame.size()));
    m_noticeView->raise();
    m_noticeView->setTitleStr(text);
    m_noticeView->fadeIn();
}

void WantAdvisorViewController::bookingFailed()
{
    RequestFailure::report();
    showNotice(QString::fromUtf8(kBookingFailed));
}

void WantAdvisorViewController::btnIsPressend()
{
    endEditing();
    if (RSwipeViewController *swipe = swipeViewController())
        swipe->showLeftViewController();
}
