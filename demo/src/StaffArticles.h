#pragma once

#include <QJsonObject>
#include <QList>

class DemoStore;

// The articles staff publish on the desk (not those they ended), seen as the
// article lists see the ones of the data file: the same keys ("id",
// "category_id", "title", "summary", "views", "last_update_date"), plus
// "content" (the text, paragraphs one a line) and "image_path" for a picture
// the platform serves. Their ids start at kIdBase, past those of the file.
namespace StaffArticles {

constexpr qint64 kIdBase = 100000;

QList<QJsonObject> records(DemoStore &store);

} // namespace StaffArticles
