/*
 * Specialises the article list for the newest articles. The model's page URL is built from the
 * list offset and the stored enterprise identifier. The title comes from the given name or from
 * the session user's module title, and loading the view starts the first page.
 */
#include "content/Company_Article_ViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "content/CompanyArticleListModel.h"
#include "service/NetURL.h"
#include "service/CurrentSession.h"

Company_Article_ViewController::Company_Article_ViewController(const QString &name, QWidget *parent)
    : ArticleListViewController(parent),
      m_name(name)
{
    setObjectName(QStringLiteral("Company_Article_ViewController"));
    model()->setPageUrl(
        [](int offset, PagedListModel::Load) { return NetURL::NewArticlListWithPage(offset, KVConfig::getVantaID()); });
}

Company_Article_ViewController::~Company_Article_ViewController() = default;

void Company_Article_ViewController::viewDidLoad()
{
    ArticleListViewController::viewDidLoad();
    UserModel *user = CurrentSession::userModel();
    // An empty name falls back to the user's module title, and with no user to an empty title.
    setTitleText(!m_name.isEmpty() ? m_name : user ? user->Articl_Name() : QString());
    sendRequset();
}

void Company_Article_ViewController::sendRequset()
{
    // refresh on the model is the whole request. The page, the outstanding request and the paging
    // all live in the model.
    model()->refresh();
}

HttpRequest *Company_Article_ViewController::selfRequest() const
{
    return listRequest();
}

QString Company_Article_ViewController::groupVantaId(const Company_Aryicle_Model &) const
{
    return KVConfig::vantaIdText();
}
