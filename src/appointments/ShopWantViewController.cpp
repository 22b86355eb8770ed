/*
 * Booking form for one store given beforehand. initWithModel must run before the screen shows: it
 * fixes the store, builds the form with that store's name and asks for the item list, and later
 * calls return at once. Validation failures, notices and booking failures all go to CommUtils'
 * shared message.
 */
#include "appointments/ShopWantViewController.h"

#include "app/NavigationController.h"
#include "service/CommUtils.h"

#include <QLabel>
#include <QLineEdit>

ShopWantViewController::ShopWantViewController(QWidget *parent)
    : AppointmentFormViewController(parent)
{
    setObjectName(QStringLiteral("ShopWantViewController"));
    setTitleText(QString::fromUtf8(kTitle));
    setBackButtonVisible(true);
}

ShopWantViewController::~ShopWantViewController() = default;

void ShopWantViewController::initWithModel(const std::shared_ptr<CompanyModel> &store)
{
    if (m_built)
        return;
    m_built = true;
    if (store)
        m_currentModel = store;
    buildForm(QString::fromUtf8(kStoreTitle));
    showStoreName(m_currentModel->name());
    sendTypeRequest();
}

QString ShopWantViewController::validationMessage() const
{
    // The number is checked first, before the other fields.
    if (!CommUtils::validateTel(mobileField()->text()))
        return QString::fromUtf8(kBadMobile);
    if (CommUtils::isEmpty(dateField()->text()))
        return QString::fromUtf8(kDateMissing);
    if (CommUtils::isEmpty(nameField()->text()))
        return QString::fromUtf8(kNameMissing);
    return QString();
}

void ShopWantViewController::showNotice(const QString &text)
{
    CommUtils::showMessageWithStr(text);
}

void ShopWantViewController::bookingFailed()
{
    CommUtils::showMessageWithStr(QString::fromUtf8(kBookingFailed));
}

void ShopWantViewController::backBtnPressed()
{
    endEditing();
    BaseViewController::backBtnPressed();
}
