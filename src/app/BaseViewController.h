#pragma once

#include "app/ViewController.h"

class QLabel;
class QPushButton;

// The common frame of module screens: a 44-point title bar in the brand
// colour with the title in the middle, the menu button on the left and an
// optional right button, and the content area below it.
//
// The menu button calls btnIsPressend(), which does nothing here: module
// screens override it to open the left pane. The right button is hidden
// until a screen shows it; it opens the right pane of the container the
// screen is in. Screens pushed onto a stack show backBtn instead of the menu
// button; it pops the stack unless overridden.
class BaseViewController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int kBarButtonWidth = 44;
    static constexpr int kTitleMinFontPx = 14;

    explicit BaseViewController(QWidget *parent = nullptr);
    ~BaseViewController() override;

    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *menuBtn() const { return m_menuBtn; }
    QPushButton *right_Button() const { return m_rightButton; }
    QPushButton *backBtn() const { return m_backBtn; }
    QWidget *titleBar() const { return m_titleBar; }
    // Everything below the title bar.
    QWidget *contentView() const { return m_contentView; }

    // The title; a title too wide for the bar is set smaller, then elided.
    void setTitleText(const QString &title);
    QString titleText() const { return m_title; }
    // Shows the back button in place of the menu button (or the other way).
    void setBackButtonVisible(bool visible);

public Q_SLOTS:
    virtual void btnIsPressend();
    virtual void rightBtnPressed();
    virtual void backBtnPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutFrame();
    void fitTitle();

    QWidget *m_titleBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_menuBtn = nullptr;
    QPushButton *m_rightButton = nullptr;
    QPushButton *m_backBtn = nullptr;
    QWidget *m_contentView = nullptr;
    QString m_title;
};
