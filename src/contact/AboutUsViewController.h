#pragma once

#include "app/BaseViewController.h"

#include <QJsonObject>

class AppLogoView;
class QLabel;
class QPushButton;
class QTextEdit;

// About: the application's icon, version and enterprise name, a description
// of the client and its platform, a link line and a mark line.
class AboutUsViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kNameMeasureWidth = 220;
    static constexpr int kNameFontPx = 18;
    static constexpr int kNameFontStep1Px = 16;
    static constexpr int kNameFontStep2Px = 14;
    static constexpr int kNameLimit18 = 198;
    static constexpr int kNameLimit16 = 180;
    static constexpr int kDescriptionFontPx = 12;
    static constexpr const char *kVersion = "iPhone v3.3 for";

    // An empty name takes the session's title for the module (About_Name).
    explicit AboutUsViewController(const QString &name = QString(), QWidget *parent = nullptr);

    const QJsonObject &abAppInfoDic() const { return m_abAppInfoDic; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *versionLabel() const { return m_versionLabel; }
    QTextEdit *descriptionView() const { return m_descriptionView; }
    QPushButton *webButton() const { return m_webButton; }
    QLabel *markLabel() const { return m_markLabel; }

    // The point size the name is set in: 18, 16 when wider than 198 points
    // at 18 (measured 220 wide), 14 when still wider than 180 points at 16.
    static int nameFontSize(const QString &name);
    // The width of the name at that size, measured 220 points wide.
    static int nameWidth(const QString &name, int pixelSize);
    // The description with the enterprise name as its first word.
    static QString appIntroduction(const QString &enterpriseName);

    // Opens appWebURL in the system browser.
    void webButtonPressed();

public Q_SLOTS:
    void btnIsPressend() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QJsonObject m_abAppInfoDic;
    AppLogoView *m_logo = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QTextEdit *m_descriptionView = nullptr;
    QPushButton *m_webButton = nullptr;
    QLabel *m_markLabel = nullptr;
};
