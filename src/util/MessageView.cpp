#include "util/MessageView.h"

#include "platform/Durations.h"
#include "platform/AppFont.h"
#include "util/NoticeFrame.h"
#include "util/NoticePlacement.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRegion>
#include <QTimer>

#include <cmath>

MessageView::MessageView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MessageView"));
    setGeometry(frame);

    m_backImage = new QLabel(this);
    // Its look (panel and text colours) is in the style sheet.
    m_backImage->setObjectName(QStringLiteral("MessageBackImage"));

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("MessageTitleLabel"));
    m_titleLabel->setFont(AppFont::systemFont(kFontPx));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // The label is exactly one line wide; a text with a line break shows two.
    m_titleLabel->setWordWrap(false);

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);

    hide();
    updateMask();
}

MessageView::~MessageView() = default;

void MessageView::setTitleStr(const QString &text)
{
    const int w = int(std::ceil(AppFont::autoSizeString(text, AppFont::systemFont(kFontPx))));
    m_backImage->setGeometry(0, 0, w + 2 * kTextInset, height());
    m_titleLabel->setGeometry(kTextInset, 0, w, height());
    m_titleLabel->setText(text);
    m_titleStr = text;
    // Each notice schedules its own hiding; an earlier one may still hide a
    // later notice before its time.
    QTimer::singleShot(Durations::hold(kHideDelayMs), Qt::PreciseTimer, this, &MessageView::hiddSelf);
}

void MessageView::showNotice(const QString &text)
{
    // Near the foot of the screen unless a primary button or the keyboard is
    // there: a notice must not hide what the user acts on next.
    setGeometry(NoticePlacement::clearOf(NoticeFrame::forText(text), NoticePlacement::obstaclesIn(parentWidget())));
    setTitleStr(text);
    fadeIn();
}

void MessageView::fadeIn()
{
    show();
    raise();
    animateOpacity(1.0, kFadeInMs);
}

void MessageView::hiddSelf()
{
    animateOpacity(0.0, kFadeOutMs);
    hide();
}

qreal MessageView::opacity() const
{
    return m_opacity->opacity();
}

void MessageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void MessageView::animateOpacity(qreal to, int durationMs)
{
    if (m_animation)
        m_animation->stop(); // deletes itself (DeleteWhenStopped)
    auto *animation = new QPropertyAnimation(m_opacity, "opacity", this);
    animation->setDuration(Durations::animation(durationMs));
    animation->setStartValue(m_opacity->opacity());
    animation->setEndValue(to);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MessageView::updateMask()
{
    // Rounded corners that also clip the children.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}
