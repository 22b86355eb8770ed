#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

// The transient notice near the bottom of the screen: one instance, owned by
// the application delegate and reused for every notice. Starts hidden.
class MessageView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHideDelayMs = 2000;
    static constexpr int kFadeInMs = 1000;
    static constexpr int kFadeOutMs = 200;
    static constexpr int kCornerRadius = 5;
    static constexpr int kTextInset = 10;
    static constexpr int kFontPx = 14;

    explicit MessageView(const QRect &frame, QWidget *parent = nullptr);
    ~MessageView() override;

    // Lays the notice out for the text, shows the text and schedules hiddSelf.
    // Every call schedules its own hiding.
    void setTitleStr(const QString &text);
    QString titleStr() const { return m_titleStr; }
    // The notice for the text: placed for it (NoticeFrame), shown, faded in.
    void showNotice(const QString &text);
    // Unhides the view and fades it in.
    void fadeIn();
    // Starts the fade-out and hides the view at once.
    void hiddSelf();

    QLabel *backImage() const { return m_backImage; }
    QLabel *titleLabel() const { return m_titleLabel; }
    qreal opacity() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void animateOpacity(qreal to, int durationMs);
    void updateMask();

    QLabel *m_backImage = nullptr;
    QLabel *m_titleLabel = nullptr;
    QString m_titleStr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QPointer<QPropertyAnimation> m_animation;
};
