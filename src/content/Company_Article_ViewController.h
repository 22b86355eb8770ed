#pragma once

#include "content/ArticleListViewController.h"

// The enterprise's newest articles (menu code 200). Titled with the menu's
// name for the module; asks for the first page when it loads.
class Company_Article_ViewController : public ArticleListViewController
{
    Q_OBJECT
public:
    // An empty name takes the session's title for the module (Articl_Name).
    explicit Company_Article_ViewController(const QString &name = QString(), QWidget *parent = nullptr);
    ~Company_Article_ViewController() override;

    void viewDidLoad() override;
    // Cancels the outstanding request and asks for the first page.
    void sendRequset();
    HttpRequest *selfRequest() const;

protected:
    QString groupVantaId(const Company_Aryicle_Model &entry) const override;

private:
    QString m_name;
};
