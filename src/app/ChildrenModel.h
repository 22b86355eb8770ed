#pragma once

#include "util/Property.h"

#include <QJsonValue>
#include <QString>
#include <optional>

// A child entry of the menu file (a selectable row under a group heading).
class ChildrenModel
{
public:
    // Nothing for a value that is not an object (missing, "" included).
    // Registers the entry's title with CodeName.
    static std::optional<ChildrenModel> initWithDictionary(const QJsonValue &dictionary);

    LUMENAR_PROPERTY(QString, code, setCode)
    LUMENAR_PROPERTY(QString, name, setName)
    LUMENAR_PROPERTY(int, type, setType) // 1 module, 2 article, 3 category, 4 group
    LUMENAR_PROPERTY(QString, article_id, setArticle_id)
    LUMENAR_PROPERTY(QString, category_id, setCategory_id)
};
