#pragma once

#include <QJsonObject>
#include <QList>
#include <optional>

class DemoStore;

// The offers staff publish on the desk, seen as the offer list sees the ones of
// the data file: the same keys ("id", "type", "title", "content", "views",
// "days_ago", "ends_in_days"), plus "image_path" for a picture the platform
// serves. Their ids start at kIdBase, past those of the file. Each is a link
// offer: its page shows its text.
namespace StaffOffers {

constexpr qint64 kIdBase = 100000;

QList<QJsonObject> records(DemoStore &store, bool expired, qint64 now);
// The offer of a public id (kIdBase + row), expired or not.
std::optional<QJsonObject> find(DemoStore &store, qint64 publicId, qint64 now);

} // namespace StaffOffers
