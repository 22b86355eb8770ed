#pragma once

#include "app/BaseViewController.h"

class VTFeedBackViewController;

// The feedback module: the title bar above the feedback form.
class FeedbackViewController : public BaseViewController
{
    Q_OBJECT
public:
    // An empty name takes the session's title for the module (FeedBack_Name).
    explicit FeedbackViewController(const QString &name = QString(), QWidget *parent = nullptr);

    VTFeedBackViewController *feBKFeedBackViewCon() const { return m_feBKFeedBackViewCon; }

public Q_SLOTS:
    // Ends editing when the text is being edited, else opens the left menu.
    void btnIsPressend() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    VTFeedBackViewController *m_feBKFeedBackViewCon = nullptr;
};
