#pragma once

#include "app/BaseViewController.h"

class VIPCardView;

// The plain membership card of an enterprise whose members only show a card:
// "移动通卡" and the enterprise's display name, turned a quarter turn.
class VIPCardViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr const char *kCardName = "移动通卡";

    // An empty name takes the session's title for the module (Vip_Name).
    explicit VIPCardViewController(const QString &name = QString(), QWidget *parent = nullptr);

    VIPCardView *cardView() const { return m_card; }

public Q_SLOTS:
    void btnIsPressend() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    VIPCardView *m_card = nullptr;
};
