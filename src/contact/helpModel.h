#pragma once

#include "util/Property.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// One appointment tip: its heading (category) and body (desc), open when it
// belongs to the appointment item the help was opened for.
class helpModel
{
public:
    // Nothing for anything but an object (null and "" included). open is
    // true exactly when type equals the tip's Id.
    static std::optional<helpModel> initWithDictory(const QJsonValue &dictionary, const QString &type);
    // The tips of an answer: the elements of "value" when "status" is 1 (those
    // that make no tip skipped), else none.
    static QList<helpModel> listFromResponse(const QJsonValue &root, const QString &type);

    LUMENAR_PROPERTY(QString, Id, setId)
    LUMENAR_PROPERTY(QString, category, setCategory)
    LUMENAR_PROPERTY(QString, desc, setDesc)
    LUMENAR_PROPERTY(bool, open, setOpen)
};
