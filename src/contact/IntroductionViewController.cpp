/*
 * Shows the enterprise's name and "about" text in two character-wrapping labels inside a scroll
 * area. The profile comes from ModelManager's cached companyDic when that is non-empty; otherwise
 * it is requested and the answer arrives in telRequestDiFinish. Both paths end in fillScreen,
 * which sets the texts and sizes the labels and the scroll content from their measured sizes. The
 * request is cancelled in the destructor.
 */
#include "contact/IntroductionViewController.h"

#include "service/UserModel.h"
#include "app/KVConfig.h"
#include "app/ModelManager.h"

#include "contact/CharWrapLabel.h"
#include "service/NetURL.h"
#include "service/ResponseEnvelope.h"
#include "service/CommUtils.h"
#include "widgets/FlickScroll.h"

#include <QLabel>
#include <QScrollArea>

IntroductionViewController::IntroductionViewController(const QString &name, QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("IntroductionViewController"));
    UserModel *user = CommUtils::userModel();
    // The title comes from the given name, else the user model's Introduce_Name, else an empty
    // string when there is no user model.
    setTitleText(!name.isEmpty() ? name : user ? user->Introduce_Name() : QString());

    m_inIntrodectScrollView = new QScrollArea(contentView());
    m_inIntrodectScrollView->setObjectName(QStringLiteral("IntroductionScroll"));
    m_inIntrodectScrollView->setFrameShape(QFrame::NoFrame);
    m_inIntrodectScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area does not resize the content. fillScreen sizes m_scrollContent itself, so the
    // scroll range follows the measured text height.
    m_inIntrodectScrollView->setWidgetResizable(false);
    FlickScroll::enable(m_inIntrodectScrollView);
    m_scrollContent = new QWidget;
    m_scrollContent->setObjectName(QStringLiteral("IntroductionContent"));
    m_inIntrodectScrollView->setWidget(m_scrollContent);

    m_inNameLabel = new CharWrapLabel(m_scrollContent);
    m_inNameLabel->setObjectName(QStringLiteral("IntroductionName"));
    m_inNameLabel->setFont(CommUtils::systemFont(kNameFontPx));
    m_inNameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_inIntroductionLabel = new CharWrapLabel(m_scrollContent);
    m_inIntroductionLabel->setObjectName(QStringLiteral("IntroductionText"));
    m_inIntroductionLabel->setFont(CommUtils::systemFont(kIntroductionFontPx));
    m_inIntroductionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The content starts 280 + 2 × 20 = 320 wide and 0 high until there is text.
    m_scrollContent->resize(kTextWidth + 2 * kMargin, 0);

    const std::optional<QJsonObject> &profile = ModelManager::sharedInstance()->companyDic();
    // A cached profile that is present but empty counts as none, so the request is sent.
    if (profile && !profile->isEmpty()) {
        m_telPromotionDictionary = *profile;
        fillScreen();
    } else {
        sendRequest();
    }
}

IntroductionViewController::~IntroductionViewController()
{
    m_telRequest.cancel();
}

void IntroductionViewController::sendRequest()
{
    m_telRequest.issue(this, NetURL::VantaGetTelPromotionWithId(KVConfig::vantaIdText()),
                       &IntroductionViewController::telRequestDiFinish, &IntroductionViewController::telRequestDidFail);
}

void IntroductionViewController::telRequestDiFinish(HttpRequest *request)
{
    const QJsonValue root = ResponseEnvelope::parse(*request);
    const QJsonValue value = ResponseEnvelope(root).value();
    // Only a record with entries counts; anything else leaves the screen empty.
    m_telPromotionDictionary = CommUtils::hasEntries(root) && value.isObject() ? value.toObject() : QJsonObject();
    fillScreen();
}

// A failed request leaves the labels as they were, which is empty when the screen was just built.
void IntroductionViewController::telRequestDidFail(HttpRequest *) { }

QSize IntroductionViewController::labelSize(const QString &text, const QFont &font)
{
    const QSize measured = CharWrapLabel::measure(text, font, kTextWidth, kMaxTextHeight);
    // The width is at least 280 and the height at most 15000, so text measuring taller than that
    // is cut off at 15000.
    return QSize(qMax(kTextWidth, measured.width()), qMin(kMaxTextHeight, measured.height()));
}

void IntroductionViewController::fillScreen()
{
    // An empty record only clears the texts; the label and content sizes stay as they were.
    if (m_telPromotionDictionary.isEmpty()) {
        m_inNameLabel->clear();
        m_inIntroductionLabel->clear();
        return;
    }
    const QString name =
        QStringLiteral("%1").arg(CommUtils::strEmptyReturn(m_telPromotionDictionary.value(QLatin1String("name"))));
    const QString about = CommUtils::strEmptyReturn(m_telPromotionDictionary.value(QLatin1String("about")));
    m_inNameLabel->setText(name);
    m_inIntroductionLabel->setText(about);
    const QSize nameSize = labelSize(name, m_inNameLabel->font());
    const QSize aboutSize = labelSize(about, m_inIntroductionLabel->font());
    m_inNameLabel->setGeometry(kMargin, kMargin, nameSize.width(), nameSize.height());
    // geometry().bottom() is inclusive, so +1 gives the first pixel below the name. Example: a
    // name at y 20 and 22 high ends at 41, so the about text starts at 41 + 1 + 15 = 57.
    m_inIntroductionLabel->setGeometry(kMargin, m_inNameLabel->geometry().bottom() + 1 + kGap, aboutSize.width(),
                                       aboutSize.height());
    // The content height is the about label's bottom + 1 + 20; the width stays 320.
    m_scrollContent->resize(kTextWidth + 2 * kMargin, m_inIntroductionLabel->geometry().bottom() + 1 + kMargin);
}

void IntroductionViewController::btnIsPressend()
{
    showLeftViewController();
}

void IntroductionViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    m_inIntrodectScrollView->setGeometry(contentView()->rect());
}
