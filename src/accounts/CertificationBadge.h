#pragma once

#include <QWidget>

// The small seal beside the certification page's title: a shield with a tick.
class CertificationBadge : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSize = 20;
    explicit CertificationBadge(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
