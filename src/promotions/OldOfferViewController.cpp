/*
 * The past offers screen. It mirrors the current one with OldPromotionModel records from the
 * past-offer URL and OldOfferCell rows, but its right button pops back instead of pushing a new
 * screen.
 */
#include "promotions/OldOfferViewController.h"

#include "app/KVConfig.h"
#include "app/NavigationController.h"
#include "content/RWebViewController.h"
#include "promotions/OldOfferCell.h"
#include "promotions/OldPromotionModel.h"
#include "service/NetURL.h"

OldOfferViewController::OldOfferViewController(QWidget *parent)
    : OfferListViewController(
          RWebViewController::StyleOldOffer,
          [](const QJsonValue &entry) -> std::unique_ptr<PromotionRecord> {
              return OldPromotionModel::initWith_Dictionary(entry);
          },
          parent)
{
    setObjectName(QStringLiteral("OldOfferViewController"));
    setRightText(QString::fromUtf8(kCurrentOffersButton));
}

OldOfferViewController::~OldOfferViewController() = default;

OldPromotionModel *OldOfferViewController::modelAt(int row) const
{
    // The static_cast holds because every record in this list comes from the factory in the
    // constructor.
    return static_cast<OldPromotionModel *>(recordAt(row));
}

void OldOfferViewController::rightBtnPressed()
{
    // The pan type is changed before the pop, so it applies to the screen that is revealed.
    setContainerPanType(kPanTypeBack);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

QUrl OldOfferViewController::pageUrl(int page) const
{
    return NetURL::GetOldpromotionWithVantaId(KVConfig::getVantaID(), page);
}

QString OldOfferViewController::screenTitle() const
{
    // The title is fixed; no session lookup is made.
    return QString::fromUtf8(kTitle);
}

int OldOfferViewController::heightForRow(int row) const
{
    const OldPromotionModel *model = modelAt(row);
    return model ? model->rowHeight() : 0;
}

// A null or differently typed reusable widget gets a new cell.
QWidget *OldOfferViewController::cellForRow(int row, QWidget *reusable) const
{
    auto *cell = qobject_cast<OldOfferCell *>(reusable);
    if (!cell)
        cell = new OldOfferCell;
    cell->setContentData(modelAt(row));
    return cell;
}
