#pragma once

#include "content/ArticleListViewController.h"

// The articles of one category, opened from the category pane or a menu
// entry. The opener sets the enterprise, the category and the title, then
// asks for the first page (offset 0 for a top-level category, 1 for a child).
class VTCategoryListViewController : public ArticleListViewController
{
    Q_OBJECT
public:
    explicit VTCategoryListViewController(QWidget *parent = nullptr);
    ~VTCategoryListViewController() override;

    void setId(const QString &vantaId) { m_Id = vantaId; }
    QString Id() const { return m_Id; }
    void setCategoryId(const QString &categoryId) { m_categoryId = categoryId; }
    QString categoryId() const { return m_categoryId; }
    void setTitleString(const QString &title);

    // Cancels the outstanding request and asks for the first page, ten
    // entries from offset; its rows count from 0 whatever the offset.
    void requestModelat(int offset);
    HttpRequest *hotRequest() const;

protected:
    QString groupVantaId(const Company_Aryicle_Model &entry) const override;

private:
    QString m_Id;
    QString m_categoryId;
};
