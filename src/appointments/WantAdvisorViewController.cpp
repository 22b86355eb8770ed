/*
 * Booking form whose store is picked from the enterprise's city list. The constructor builds the
 * form, adds a hidden store chooser and help button, then asks for cities and item types. When the
 * city list arrives, the current store is StoreLists' remembered shop or else the first store of
 * the first city, and the buttons appear. A failure or an empty list shows a no-stores text
 * instead. Every change of store copies its identifier into StoreLists' currentShopname through
 * shareStoreId, and dismissedWithCity applies the picker's choice.
 */
#include "appointments/WantAdvisorViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/NavigationController.h"

#include "service/HttpRequest.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "stores/CitySelectSheet.h"
#include "stores/StoreLists.h"
#include "stores/CompanyDetailViewController.h"
#include "stores/CompanyModel.h"
#include "service/CommUtils.h"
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
    // The session's module name replaces an empty name only when a user model exists; otherwise
    // the given name, even empty, is used.
    setTitleText(name.isEmpty() && user ? user->Want_Ad_Name() : name);

    buildForm(QString::fromUtf8(kStoreTitle));
    m_storeButton = new QPushButton(formContent());
    m_storeButton->setObjectName(QStringLiteral("FormChooser"));
    m_storeButton->setFlat(true);
    m_storeButton->setFocusPolicy(Qt::NoFocus);
    m_storeButton->setIcon(Icons::chevron(Palette::kSecondaryText));
    // Right-to-left places the chevron icon after the text, at the button's right end.
    m_storeButton->setLayoutDirection(Qt::RightToLeft);
    m_storeButton->setGeometry(storeValueRect());
    m_storeButton->hide();
    connect(m_storeButton, &QPushButton::clicked, this, &WantAdvisorViewController::storeBtnPressed);
    m_storeHelpButton = addHelpButton(storeHelpRect());
    m_storeHelpButton->hide();
    connect(m_storeHelpButton, &QPushButton::clicked, this, &WantAdvisorViewController::storeHelpPressed);

    // A provisional rectangle; showNotice gives the view its real geometry each time a message
    // shows.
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

std::shared_ptr<BaseShopModel> WantAdvisorViewController::noStore()
{
    auto shop = std::make_shared<BaseShopModel>();
    shop->setShopid(QStringLiteral(""));
    shop->setShopname(QStringLiteral(""));
    return shop;
}

void WantAdvisorViewController::CityRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    // The request slot is released on both finish and failure.
    m_cityRequest.cancel();
    // An undefined root means the envelope could not be read; the buttons then stay hidden and the
    // current store is kept.
    if (root.isUndefined())
        return;
    m_cityModelArray = CityShopModel::citiesWithStores(ResponseEnvelope(root).value());
    StoreLists *lists = StoreLists::sharedInstance();
    lists->setCityArray(m_cityModelArray);
    if (m_cityModelArray.isEmpty()) {
        // No store of an earlier list stays preselected in the picker.
        shareStoreId();
        noStores();
        return;
    }
    // The store picked last in this run, else the first one offered.
    if (lists->currentShop())
        m_currentModel = lists->currentShop();
    else
        m_currentModel = std::make_shared<BaseShopModel>(m_cityModelArray.first()->cityshop().first());
    showStore();
    m_storeButton->show();
    m_storeHelpButton->show();
}

void WantAdvisorViewController::CityRequestDidFail(HttpRequest *)
{
    m_cityRequest.cancel();
    RequestFailure::report();
    // On failure the store resets to the empty one, so a booking would send an empty identifier;
    // that identifier is shared too.
    m_currentModel = noStore();
    noStores();
    shareStoreId();
}

void WantAdvisorViewController::noStores()
{
    storeLabel()->setText(QString::fromUtf8(kNoStores));
    m_storeButton->hide();
    m_storeHelpButton->hide();
}

void WantAdvisorViewController::showStore()
{
    showStoreName(m_currentModel->shopname());
    shareStoreId();
}

void WantAdvisorViewController::shareStoreId()
{
    const QString id = m_currentModel->shopid();
    // A null identifier is shared as an empty string rather than a null one.
    StoreLists::sharedInstance()->setCurrentShopname(id.isNull() ? QStringLiteral("") : id);
}

void WantAdvisorViewController::dismissedWithCity(const std::shared_ptr<BaseShopModel> &city)
{
    // A city without stores confirms nothing.
    if (!city)
        return;
    // The choice also becomes StoreLists' current shop, which CityRequestDiFinish preselects when
    // the city list arrives again.
    m_currentModel = city;
    StoreLists::sharedInstance()->setCurrentShop(city);
    showStore();
}

void WantAdvisorViewController::storeBtnPressed()
{
    endEditing();
    scrollToChoice();
    // An earlier sheet is scheduled for deletion before a new one opens, so one picker is up at a
    // time; the QPointer is null if that sheet is already gone.
    if (m_storeSheet)
        m_storeSheet->deleteLater();
    m_storeSheet = new CitySelectSheet(this);
    m_storeSheet->show();
}

void WantAdvisorViewController::storeHelpPressed()
{
    endEditing();
    // Without a city list there is no real store whose details could be shown.
    if (m_cityModelArray.isEmpty())
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *detail = new CompanyDetailViewController;
    detail->setBaseModel(m_currentModel);
    navigation->pushViewController(detail, true);
}

QString WantAdvisorViewController::bookingShopAddress() const
{
    const QString id = m_currentModel->shopid();
    if (id.isEmpty())
        return QString();
    // A linear scan of the shared company list by identifier; an empty identifier or no match
    // gives an empty address.
    for (const std::shared_ptr<CompanyModel> &shop : StoreLists::sharedInstance()->CompanyArray())
        if (shop && shop->Id() == id)
            return shop->address();
    return QString();
}

// Date, then name, then mobile; the mobile number is only checked for presence, not for form.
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
    // NoticeFrame's rectangle is mapped from the window into this widget, unless this widget is
    // the window itself.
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
    showLeftViewController();
}
