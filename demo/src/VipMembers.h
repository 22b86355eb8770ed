#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class DemoStore;

// The membership applications the platform keeps, one per user: the routes
// read and add them, staff review them from the command line.
//
// Status: 0 rejected (with a reason), 1 member (with a card), 2 submitted,
// 3 under review; a user without a row has none (4).
namespace VipMembers {

constexpr int kRejected = 0;
constexpr int kMember = 1;
constexpr int kSubmitted = 2;
constexpr int kUnderReview = 3;
constexpr int kNone = 4;
constexpr int kValidYears = 1;
constexpr const char *kDefaultCardName = "金卡";

// Adds the sample applications ({"userId", "status", "name", "phone", ...});
// applications that exist keep their state.
void seed(DemoStore &store, const QJsonArray &samples);

// The application of a user, if any (column name -> value).
std::optional<QVariantMap> find(DemoStore &store, qint64 userId);
QList<QVariantMap> all(DemoStore &store);

// Staff decisions on an application waiting for review (status 2 or 3).
// On failure the state is unchanged and *error says why.
// An empty card number is made from the enterprise's and the user's.
bool approve(DemoStore &store, qint64 userId, const QString &vantaId, const QString &cardName, QString *error,
             const QString &cardNumber = QString());
bool reject(DemoStore &store, qint64 userId, const QString &reason, QString *error);
bool review(DemoStore &store, qint64 userId, QString *error);

// The enterprise's membership programme as staff set it; nothing when unset.
std::optional<int> programmeType(DemoStore &store, const QString &vantaId);
bool setProgrammeType(DemoStore &store, const QString &vantaId, int type);

} // namespace VipMembers
