#pragma once

#include <QWidget>

// The application's icon as the about screen shows it, drawn rather than
// loaded: a rounded tile in the brand colour with a light mark.
class AppLogoView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSide = 72;

    explicit AppLogoView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
