#pragma once

#include "util/Property.h"

#include <QJsonValue>
#include <QString>
#include <optional>

// One category of the enterprise's article catalogue.
class VTSiteCategoryModel
{
public:
    // Refuses only a missing value (absent or JSON null).
    static std::optional<VTSiteCategoryModel> initWithVantaDictionary(const QJsonValue &dictionary);

    LUMENAR_PROPERTY(QString, vanta_id, setVanta_id)
    LUMENAR_PROPERTY(QString, category_name, setCategory_name)
    LUMENAR_PROPERTY(QString, categoryid, setCategoryid) // key "id"
    LUMENAR_PROPERTY(QString, description, setDescription)
    LUMENAR_PROPERTY(QString, display_order, setDisplay_order)
    LUMENAR_PROPERTY(QString, doc_count, setDoc_count)
    LUMENAR_PROPERTY(QString, note, setNote)
    LUMENAR_PROPERTY(QString, parent_id, setParent_id)
    LUMENAR_PROPERTY(bool, opened, setOpened)
};
