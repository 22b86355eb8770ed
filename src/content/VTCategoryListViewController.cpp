#include "content/VTCategoryListViewController.h"

#include "content/Company_Aryicle_Model.h"
#include "service/NetURL.h"

VTCategoryListViewController::VTCategoryListViewController(QWidget *parent)
    : ArticleListViewController(parent)
{
    setObjectName(QStringLiteral("VTCategoryListViewController"));
}

VTCategoryListViewController::~VTCategoryListViewController() = default;

void VTCategoryListViewController::setTitleString(const QString &title)
{
    setTitleText(title);
}

void VTCategoryListViewController::requestModelat(int offset)
{
    m_listRequest.issue(this, NetURL::VantaGetCateloryViewStartPage(offset, m_Id, m_categoryId), "RequestDidFinish",
                        "RequestDidFail");
}

void VTCategoryListViewController::requestCurrentPage()
{
    requestModelat(_currentPage);
}

QString VTCategoryListViewController::groupVantaId(const Company_Aryicle_Model &entry) const
{
    return entry.vanta_id();
}

void VTCategoryListViewController::RequestDidFinish(HttpRequest *request)
{
    pageArrived(request);
}

void VTCategoryListViewController::RequestDidFail(HttpRequest *request)
{
    pageFailed(request);
}
