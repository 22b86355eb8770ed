#pragma once

#include "app/ChildrenModel.h"
#include "util/Property.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// A first-level entry of the menu file.
class FirstMenuModel
{
public:
    // Nothing for a value that is not an object (missing, "" included).
    // Registers the entry's title and its children's with CodeName; children
    // are read only when isHaveChild is 1, and those with code "1000" are left out.
    static std::optional<FirstMenuModel> initWithDictionary(const QJsonValue &dictionary);

    LUMENAR_PROPERTY(QString, code, setCode)
    LUMENAR_PROPERTY(QString, name, setName)
    LUMENAR_PROPERTY(int, type, setType) // 1 module, 2 article, 3 category, 4 group
    LUMENAR_PROPERTY(QString, article_id, setArticle_id)
    LUMENAR_PROPERTY(QString, category_id, setCategory_id)
    LUMENAR_PROPERTY(int, isHaveChild, setIsHaveChild)

public:
    const QList<ChildrenModel> &childrenArray() const { return m_childrenArray; }
    QList<ChildrenModel> &childrenArray() { return m_childrenArray; }
    void setChildrenArray(const QList<ChildrenModel> &children) { m_childrenArray = children; }

private:
    QList<ChildrenModel> m_childrenArray;
};
