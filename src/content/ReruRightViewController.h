#pragma once

#include "app/RightViewController.h"
#include "content/VTSiteCategoryModel.h"
#include "service/RequestSlot.h"

#include <QJsonArray>
#include <QList>

class ExpandableTableView;
class HttpRequest;

// The right pane of the article modules: the enterprise's categories in two
// levels under the heading "目录". Choosing one opens its article list.
class ReruRightViewController : public RightViewController
{
    Q_OBJECT
public:
    explicit ReruRightViewController(QWidget *parent = nullptr);
    ~ReruRightViewController() override;

    void viewDidLoad() override;
    void sendCategoryColumnRequest();
    void didSelectRow(int section, int row);

    const QList<VTSiteCategoryModel> &columnLists() const { return m_columnLists; }
    const QList<QList<VTSiteCategoryModel>> &subcolumnLists() const { return m_subcolumnLists; }
    ExpandableTableView *categoryTableView() const { return m_table; }
    HttpRequest *categoryRequest() const { return m_categoryRequest.get(); }

    // Top-level categories (parent "0", in answer order) and the children of
    // each (in answer order); a parent with children is marked opened.
    static void buildTree(const QJsonArray &categories, QList<VTSiteCategoryModel> &topLevel,
                          QList<QList<VTSiteCategoryModel>> &children);

public Q_SLOTS:
    void categoryRequestDiFinish(HttpRequest *request);
    void categoryRequestDidFail(HttpRequest *request);

private:
    ExpandableTableView *m_table = nullptr;
    QList<VTSiteCategoryModel> m_columnLists;
    QList<QList<VTSiteCategoryModel>> m_subcolumnLists;
    RequestSlot m_categoryRequest;
};
