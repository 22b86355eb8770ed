/*
 * Hosts the feedback form, which fills the content view under the title bar. The title-bar button
 * first ends any editing in the form, and only a press while nothing is being edited opens the
 * left menu.
 */
#include "contact/FeedbackViewController.h"

#include "service/UserModel.h"

#include "contact/VTFeedBackViewController.h"
#include "service/CurrentSession.h"

FeedbackViewController::FeedbackViewController(const QString &name, QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("FeedbackViewController"));
    UserModel *user = CurrentSession::userModel();
    // The title is the given name if there is one, then the user's FeedBack_Name, then an empty
    // string when there is no user.
    setTitleText(!name.isEmpty() ? name : user ? user->FeedBack_Name() : QString());
    m_feBKFeedBackViewCon = new VTFeedBackViewController(contentView());
}

void FeedbackViewController::btnIsPressend()
{
    if (m_feBKFeedBackViewCon->isEditing()) {
        m_feBKFeedBackViewCon->endEditing();
        return;
    }
    showLeftViewController();
}

void FeedbackViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    // The form is refitted to the whole content rect on every resize.
    m_feBKFeedBackViewCon->setGeometry(contentView()->rect());
}
