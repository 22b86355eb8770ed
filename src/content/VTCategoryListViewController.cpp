/*
 * The article list of one category. The model's page URL is built from m_Id and m_categoryId each
 * time a page is needed, so the opener sets both before calling requestModelat.
 */
#include "content/VTCategoryListViewController.h"

#include "content/CompanyArticleListModel.h"
#include "service/NetURL.h"

VTCategoryListViewController::VTCategoryListViewController(QWidget *parent)
    : ArticleListViewController(parent)
{
    setObjectName(QStringLiteral("VTCategoryListViewController"));
    // The lambda reads the members on every call, so later pages follow the current ids.
    model()->setPageUrl([this](int offset, PagedListModel::Load) {
        return NetURL::VantaGetCateloryViewStartPage(offset, m_Id, m_categoryId);
    });
}

VTCategoryListViewController::~VTCategoryListViewController() = default;

void VTCategoryListViewController::setTitleString(const QString &title)
{
    setTitleText(title);
}

void VTCategoryListViewController::requestModelat(int offset)
{
    // The given offset is used for the first page only; the offset passed in by the model applies
    // to later pages.
    model()->refreshFrom(NetURL::VantaGetCateloryViewStartPage(offset, m_Id, m_categoryId));
}

HttpRequest *VTCategoryListViewController::hotRequest() const
{
    return listRequest();
}

// Each row's group uses the enterprise id carried by that entry.
QString VTCategoryListViewController::groupVantaId(const Company_Aryicle_Model &entry) const
{
    return entry.vanta_id();
}
