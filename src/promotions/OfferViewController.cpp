/*
 * The current offers screen. It fills the shared offer list with PromotionModel records from the
 * current-offer URL, draws them with OfferCell rows, and its right button pushes a past offers
 * screen.
 */
#include "promotions/OfferViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/NavigationController.h"
#include "content/RWebViewController.h"
#include "promotions/OfferCell.h"
#include "promotions/OldOfferViewController.h"
#include "promotions/PromotionModel.h"
#include "service/NetURL.h"
#include "service/CurrentSession.h"

OfferViewController::OfferViewController(const QString &name, QWidget *parent)
    : OfferListViewController(
          RWebViewController::StyleOffer,
          [](const QJsonValue &entry) -> std::unique_ptr<PromotionRecord> {
              // The PromotionModel pointer converts to the base record pointer the list holds; a
              // nullptr skips the entry.
              return PromotionModel::initWith_Dictionary(entry);
          },
          parent),
      m_name(name)
{
    setObjectName(QStringLiteral("OfferViewController"));
    setRightText(QString::fromUtf8(kOldOffersButton));
}

OfferViewController::~OfferViewController() = default;

PromotionModel *OfferViewController::modelAt(int row) const
{
    // The static_cast holds because every record in this list comes from the factory above.
    return static_cast<PromotionModel *>(recordAt(row));
}

void OfferViewController::rightBtnPressed()
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new OldOfferViewController, true);
}

QUrl OfferViewController::pageUrl(int page) const
{
    return NetURL::GetpromotionWithVantaId(KVConfig::getVantaID(), page);
}

QString OfferViewController::screenTitle() const
{
    // An explicit name wins, then the session user's module name; with neither the title is empty.
    if (!m_name.isEmpty())
        return m_name;
    UserModel *user = CurrentSession::userModel();
    return user ? user->Offer_Name() : QString();
}

int OfferViewController::heightForRow(int row) const
{
    const PromotionModel *model = modelAt(row);
    // A row without a record gets zero height.
    return model ? model->rowHeight() : 0;
}

QWidget *OfferViewController::cellForRow(int row, QWidget *reusable) const
{
    auto *cell = qobject_cast<OfferCell *>(reusable);
    // A null or differently typed reusable widget gets a new cell.
    if (!cell)
        cell = new OfferCell;
    cell->setContentData(modelAt(row));
    return cell;
}
