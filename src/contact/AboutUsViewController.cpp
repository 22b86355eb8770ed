/*
 * Builds the about screen. The constructor assembles a JSON dictionary of the app's details (logo
 * file, enterprise name, version, introduction, link text and URL, mark line), and the labels, the
 * text view and the link button all take their text from it. The enterprise name is set in a font
 * that shrinks in steps to fit, and whatever still overflows is elided. resizeEvent places every
 * widget at a fixed top offset across the content width. The link button opens the stored URL, and
 * the title-bar button opens the left menu.
 */
#include "contact/AboutUsViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"

#include "contact/AppLogoView.h"
#include "platform/UrlOpener.h"
#include "service/CommUtils.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>

namespace {

constexpr int kAboutMargin = 15;
constexpr int kLogoTop = 10;
constexpr int kVersionTop = 86;
constexpr int kVersionHeight = 16;
constexpr int kVersionFontPx = 12;
constexpr int kNameTop = 103;
constexpr int kNameHeight = 28;
constexpr int kDescriptionTop = 134;
constexpr int kDescriptionHeight = 222;
constexpr int kWebTop = 360;
constexpr int kWebHeight = 24;
constexpr int kWebFontPx = 13;
constexpr int kMarkTop = 388;
constexpr int kMarkHeight = 18;
constexpr int kMarkFontPx = 11;
constexpr int kMeasureHeight = 1000;

const char *const kAppLogo = "titleImage.jpg";
const char *const kAppWeb = "了解 Lumenar 企业内容平台";
const char *const kAppWebURL = "https://www.lumenar.example.cn/";
const char *const kAppMarked = "Powered by Lumenar · 企业移动门户";

} // namespace

AboutUsViewController::AboutUsViewController(const QString &name, QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("AboutUsViewController"));
    UserModel *user = CommUtils::userModel();
    // The title is the given name if there is one, then the user's About_Name, then an empty
    // string when there is no user.
    setTitleText(!name.isEmpty() ? name : user ? user->About_Name() : QString());

    const QString enterprise = QStringLiteral("%1").arg(KVConfig::getVantaName());
    m_abAppInfoDic = QJsonObject{
        {QStringLiteral("appLogo"), QString::fromLatin1(kAppLogo)},
        {QStringLiteral("appName"), enterprise},
        {QStringLiteral("appVersion"), QString::fromLatin1(kVersion)},
        {QStringLiteral("appIntroduction"), appIntroduction(enterprise)},
        {QStringLiteral("appWeb"), QString::fromUtf8(kAppWeb)},
        {QStringLiteral("appWebURL"), QString::fromLatin1(kAppWebURL)},
        {QStringLiteral("appMarked"), QString::fromUtf8(kAppMarked)},
    };

    m_logo = new AppLogoView(contentView());

    m_versionLabel = new QLabel(m_abAppInfoDic.value(QLatin1String("appVersion")).toString(), contentView());
    m_versionLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_versionLabel->setFont(CommUtils::systemFont(kVersionFontPx));
    m_versionLabel->setAlignment(Qt::AlignCenter);

    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setObjectName(QStringLiteral("AboutName"));
    // The font is set before eliding because elidedText measures with the label's current font
    // metrics.
    m_nameLabel->setFont(CommUtils::systemFont(nameFontSize(enterprise)));
    // Even at the smallest step a name may be too long: it ends in an ellipsis.
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(enterprise, Qt::ElideRight, kNameMeasureWidth));
    m_nameLabel->setAlignment(Qt::AlignCenter);

    m_descriptionView = new QTextEdit(contentView());
    m_descriptionView->setObjectName(QStringLiteral("AboutDescription"));
    m_descriptionView->setReadOnly(true);
    m_descriptionView->setFrameShape(QFrame::NoFrame);
    m_descriptionView->setFont(CommUtils::systemFont(kDescriptionFontPx));
    m_descriptionView->setPlainText(m_abAppInfoDic.value(QLatin1String("appIntroduction")).toString());
    m_descriptionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_webButton = new QPushButton(m_abAppInfoDic.value(QLatin1String("appWeb")).toString(), contentView());
    m_webButton->setObjectName(QStringLiteral("LinkButton"));
    m_webButton->setFont(CommUtils::systemFont(kWebFontPx));
    m_webButton->setFlat(true);
    m_webButton->setFocusPolicy(Qt::NoFocus);
    m_webButton->setCursor(Qt::PointingHandCursor);
    connect(m_webButton, &QPushButton::clicked, this, &AboutUsViewController::webButtonPressed);

    m_markLabel = new QLabel(m_abAppInfoDic.value(QLatin1String("appMarked")).toString(), contentView());
    m_markLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_markLabel->setFont(CommUtils::systemFont(kMarkFontPx));
    m_markLabel->setAlignment(Qt::AlignCenter);
}

int AboutUsViewController::nameWidth(const QString &name, int pixelSize)
{
    // The text is laid out in a box 220 wide and 1000 high, wrapping anywhere, and the width of
    // the resulting bounding rect is returned.
    return QFontMetrics(CommUtils::systemFont(pixelSize))
        .boundingRect(QRect(0, 0, kNameMeasureWidth, kMeasureHeight), Qt::AlignLeft | Qt::TextWrapAnywhere, name)
        .width();
}

int AboutUsViewController::nameFontSize(const QString &name)
{
    // Example: a name 205 wide at 18 px is over 198, so 16 px is tried next. If it measures 175
    // there, that is within 180 and 16 is used. Otherwise 14 is used whatever its width, and
    // elision handles any overflow.
    if (nameWidth(name, kNameFontPx) <= kNameLimit18)
        return kNameFontPx;
    if (nameWidth(name, kNameFontStep1Px) <= kNameLimit16)
        return kNameFontStep1Px;
    return kNameFontStep2Px;
}

QString AboutUsViewController::appIntroduction(const QString &enterpriseName)
{
    // %1 appears twice in the text, and arg fills both places with the enterprise name.
    return QStringLiteral("%1手机客户端是%1基于 Lumenar 企业内容平台打造的移动客户端。打开它，您就能随时随地"
                          "浏览企业资讯与优惠活动，查找附近门店并一键拨打电话，在线咨询、预约保养，"
                          "还能使用购车计算器、天气限行等实用工具。\n\n"
                          "Lumenar 企业内容平台为企业提供一站式的移动门户：企业介绍、新闻资讯、产品与服务、"
                          "门店与联系方式集中呈现，内容由企业在平台上统一发布，网站与手机端同步更新，"
                          "让客户更便捷地了解企业、联系企业。")
        .arg(enterpriseName);
}

void AboutUsViewController::webButtonPressed()
{
    // The URL comes from the dictionary, so changing that entry changes where the button leads.
    UrlOpener::openURL(QUrl(m_abAppInfoDic.value(QLatin1String("appWebURL")).toString()));
}

void AboutUsViewController::btnIsPressend()
{
    showLeftViewController();
}

void AboutUsViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    const int w = contentView()->width();
    // The logo is centred: with a width of 320, x = (320 - 72) / 2 = 124.
    m_logo->move((w - AppLogoView::kSide) / 2, kLogoTop);
    m_versionLabel->setGeometry(kAboutMargin, kVersionTop, w - 2 * kAboutMargin, kVersionHeight);
    // The label is the same 220 width used for measuring and eliding, so the elided name fits.
    // With a width of 320 it starts at x = 50.
    m_nameLabel->setGeometry((w - kNameMeasureWidth) / 2, kNameTop, kNameMeasureWidth, kNameHeight);
    // The description has a fixed height of 222 and no horizontal scroll bar, so longer text
    // scrolls vertically.
    m_descriptionView->setGeometry(kAboutMargin, kDescriptionTop, w - 2 * kAboutMargin, kDescriptionHeight);
    m_webButton->setGeometry(kAboutMargin, kWebTop, w - 2 * kAboutMargin, kWebHeight);
    m_markLabel->setGeometry(kAboutMargin, kMarkTop, w - 2 * kAboutMargin, kMarkHeight);
}
