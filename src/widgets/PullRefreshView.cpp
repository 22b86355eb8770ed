/*
 * Paints the pull header, a fixed-height strip holding a status line, a last-updated line, a drawn
 * arrow and a spinner. setState picks the status text from direction and state, shows the spinner
 * in place of the arrow while loading, and turns the arrow with an animation or snaps it.
 * resizeEvent lays the children out; it is also called directly when the time line gets text,
 * because the status line moves up to make room.
 */
#include "widgets/PullRefreshView.h"

#include "platform/Durations.h"
#include "platform/AppFont.h"
#include "platform/PhoneScreen.h"
#include "util/DateText.h"
#include "widgets/ActivityIndicatorView.h"
#include "widgets/Palette.h"

#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr int kArrowSide = 26;
// The arrow and the spinner are centred at x 36; the labels keep kTextLeft clear on both sides.
constexpr int kArrowLeft = 36;
constexpr int kTextLeft = 70;
constexpr int kStatusFontPx = 13;
constexpr int kTimeFontPx = 11;
}

// A drawn arrow; angle 0 points along the pull (down for a pull down).
class PullRefreshView::Arrow : public QWidget
{
public:
    explicit Arrow(QWidget *parent)
        : QWidget(parent)
    {
        // Touches pass through the arrow to the list below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(kArrowSide, kArrowSide);
    }
    void setAngle(qreal degrees)
    {
        m_angle = degrees;
        update();
    }
    void setPointsUp(bool up)
    {
        m_up = up;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        // Rotation is about the centre; m_up adds 180, so angle 0 points up on an Up header and a
        // turned arrow (180) points the other way.
        p.rotate(m_angle + (m_up ? 180 : 0));
        QPen pen(Palette::kSecondaryText, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        // s is 26 / 2 - 3 = 10: the shaft runs from -10 to 10, and the head's wings end at (±5.5,
        // 4.5).
        const qreal s = kArrowSide / 2.0 - 3;
        p.drawLine(QPointF(0, -s), QPointF(0, s));
        QPainterPath head;
        head.moveTo(-s * 0.55, s * 0.45);
        head.lineTo(0, s);
        head.lineTo(s * 0.55, s * 0.45);
        p.drawPath(head);
    }

private:
    qreal m_angle = 0;
    bool m_up = false;
};

PullRefreshView::PullRefreshView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PullRefreshView"));
    // The whole header lets drags through to the list.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_StyledBackground);
    resize(parent ? parent->width() : PhoneScreen::kWidth, kHeight);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("PullRefreshStatus"));
    m_statusLabel->setFont(AppFont::systemFont(kStatusFontPx));
    m_statusLabel->setAlignment(Qt::AlignCenter);

    m_lastUpdatedLabel = new QLabel(this);
    m_lastUpdatedLabel->setObjectName(QStringLiteral("PullRefreshTime"));
    m_lastUpdatedLabel->setFont(AppFont::systemFont(kTimeFontPx));
    m_lastUpdatedLabel->setAlignment(Qt::AlignCenter);

    m_arrow = new Arrow(this);
    m_spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this);

    setState(Direction::Down, State::Normal);
    // resizeEvent ignores its argument, so a null one lays the children out once now.
    resizeEvent(nullptr);
}

PullRefreshView::~PullRefreshView()
{
    // The body runs before the base destructor deletes the children, so a running turn stops
    // first.
    if (m_turn)
        m_turn->stop();
}

QString PullRefreshView::statusText(Direction direction, State state)
{
    switch (state) {
    case State::Loading: return QStringLiteral("载入中...");
    case State::Pulling:
        return direction == Direction::Down ? QStringLiteral("松开即可刷新") : QStringLiteral("松开显示更多");
    case State::Normal: break;
    }
    return direction == Direction::Down ? QStringLiteral("向下拖拽刷新") : QStringLiteral("上拉显示更多");
}

void PullRefreshView::setState(Direction direction, State state)
{
    // A new side, or the end of a load, starts with the arrow at rest.
    const bool snap = direction != m_direction || m_state == State::Loading;
    m_direction = direction;
    m_state = state;
    m_statusLabel->setText(statusText(direction, state));
    m_arrow->setPointsUp(direction == Direction::Up);
    switch (state) {
    case State::Normal:
    case State::Pulling:
        m_spinner->stopAnimating();
        m_arrow->show();
        if (snap) {
            if (m_turn)
                m_turn->stop();
            m_arrowTurned = state == State::Pulling;
            // Snapped: Pulling shows the arrow at 180 at once, Normal at 0.
            m_arrow->setAngle(m_arrowTurned ? 180 : 0);
        } else {
            // On the same side after no load, the arrow turns by animation, and only when turned
            // changes.
            turnArrow(state == State::Pulling);
        }
        break;
    case State::Loading:
        // The spinner takes the arrow's place at the same centre.
        m_arrow->hide();
        m_spinner->startAnimating();
        break;
    }
}

void PullRefreshView::setLastUpdated(const QDateTime &when)
{
    m_lastUpdatedLabel->setText(
        QStringLiteral("上次更新: %1").arg(when.toString(QLatin1String(DateText::kDateFormat))));
    // With time text present, the status line moves from y 20 to 12.
    resizeEvent(nullptr);
}

bool PullRefreshView::isArrowVisible() const
{
    return !m_arrow->isHidden();
}

void PullRefreshView::turnArrow(bool turned)
{
    // A repeated state neither restarts the animation nor makes a new one.
    if (turned == m_arrowTurned)
        return;
    m_arrowTurned = turned;
    if (m_turn) {
        m_turn->stop();
        m_turn->deleteLater();
    }
    // Each turn runs the full span between 0 and 180, starting from the far end rather than from
    // the arrow's current angle.
    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(Durations::animation(kArrowTurnMs));
    m_turn->setStartValue(turned ? 0.0 : 180.0);
    m_turn->setEndValue(turned ? 180.0 : 0.0);
    // With m_arrow as context, the connection ends when the arrow is destroyed.
    connect(m_turn, &QVariantAnimation::valueChanged, m_arrow,
            [this](const QVariant &v) { m_arrow->setAngle(v.toReal()); });
    m_turn->start();
}

void PullRefreshView::resizeEvent(QResizeEvent *)
{
    const int w = width();
    // A width of 320 leaves 320 - 140 = 180 for the labels; a narrower view gives 0, not a
    // negative width.
    const int textWidth = qMax(0, w - 2 * kTextLeft);
    const bool hasTime = !m_lastUpdatedLabel->text().isEmpty();
    // Alone, the status line sits lower; with the time line under it at 33, it moves up to 12.
    m_statusLabel->setGeometry(kTextLeft, hasTime ? 12 : 20, textWidth, 20);
    m_lastUpdatedLabel->setGeometry(kTextLeft, 33, textWidth, 16);
    // The arrow's left edge is 36 - 13 = 23, and it is centred vertically in kHeight.
    m_arrow->move(kArrowLeft - kArrowSide / 2, (kHeight - kArrowSide) / 2);
    m_spinner->move(kArrowLeft - m_spinner->width() / 2, (kHeight - m_spinner->height()) / 2);
}
