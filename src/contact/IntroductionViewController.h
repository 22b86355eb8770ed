#pragma once

#include "app/BaseViewController.h"
#include "service/RequestSlot.h"

#include <QJsonObject>

class QLabel;
class QScrollArea;

// The enterprise's name and its "about" text in a scrolling area. The
// profile fetched at start-up is used when there is one; otherwise it is
// asked for here.
class IntroductionViewController : public BaseViewController
{
    Q_OBJECT
public:
    static constexpr int kTextWidth = 280;
    static constexpr int kMaxTextHeight = 15000;
    static constexpr int kNameFontPx = 18;
    static constexpr int kIntroductionFontPx = 12;
    static constexpr int kGap = 15;
    static constexpr int kMargin = 20;

    // An empty name takes the session's title for the module (Introduce_Name).
    explicit IntroductionViewController(const QString &name = QString(), QWidget *parent = nullptr);
    ~IntroductionViewController() override;

    const QJsonObject &telPromotionDictionary() const { return m_telPromotionDictionary; }
    HttpRequest *telRequest() const { return m_telRequest.get(); }
    QLabel *inNameLabel() const { return m_inNameLabel; }
    QLabel *inIntroductionLabel() const { return m_inIntroductionLabel; }
    QScrollArea *inIntrodectScrollView() const { return m_inIntrodectScrollView; }
    // The scrolling area's content (both labels).
    QWidget *scrollContent() const { return m_scrollContent; }

    // Asks for the enterprise record (a running request is cancelled first).
    void sendRequest();
    void telRequestDiFinish(HttpRequest *request);
    void telRequestDidFail(HttpRequest *request);

    // A label's size for its text: measured kTextWidth wide with breaks
    // anywhere, at most kMaxTextHeight high, never narrower than kTextWidth.
    static QSize labelSize(const QString &text, const QFont &font);

public Q_SLOTS:
    void btnIsPressend() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillScreen();

    QJsonObject m_telPromotionDictionary;
    RequestSlot m_telRequest;
    QScrollArea *m_inIntrodectScrollView = nullptr;
    QWidget *m_scrollContent = nullptr;
    QLabel *m_inNameLabel = nullptr;
    QLabel *m_inIntroductionLabel = nullptr;
};
