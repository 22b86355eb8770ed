#include "content/Company_Article_ViewController.h"

#include "accounts/UserModel.h"
#include "app/KVConfig.h"
#include "service/NetURL.h"
#include "util/CommUtils.h"

Company_Article_ViewController::Company_Article_ViewController(const QString &name, QWidget *parent)
    : ArticleListViewController(parent)
    , m_name(name)
{
    setObjectName(QStringLiteral("Company_Article_ViewController"));
}

Company_Article_ViewController::~Company_Article_ViewController() = default;

void Company_Article_ViewController::viewDidLoad()
{
    ArticleListViewController::viewDidLoad();
    UserModel *user = CommUtils::userModel();
    setTitleText(!m_name.isEmpty() ? m_name : user ? user->Articl_Name() : QString());
    _currentPage = 0;
    sendRequset();
}

void Company_Article_ViewController::sendRequset()
{
    m_listRequest.issue(this, NetURL::NewArticlListWithPage(_currentPage, KVConfig::getVantaID()), "RequestDiFinish",
                        "RequestDidFail");
}

void Company_Article_ViewController::requestCurrentPage()
{
    sendRequset();
}

QString Company_Article_ViewController::groupVantaId(const Company_Aryicle_Model &) const
{
    return KVConfig::vantaIdText();
}

void Company_Article_ViewController::RequestDiFinish(HttpRequest *request)
{
    pageArrived(request);
}

void Company_Article_ViewController::RequestDidFail(HttpRequest *request)
{
    pageFailed(request);
}
