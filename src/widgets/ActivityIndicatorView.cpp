/*
 * Draws a spinner as twelve spokes that fade behind a leading spoke. A timer moves the lead one
 * spoke every 80 ms, a full turn in 960 ms, and paintEvent redraws from m_step. Starting and
 * stopping drive the timer, which isAnimating reads.
 */
#include "widgets/ActivityIndicatorView.h"

#include <QPainter>
#include <QtMath>

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget *parent)
    : QWidget(parent),
      m_color(style == Style::Gray ? QColor(0x8A, 0x8A, 0x8A) : QColor(Qt::white)),
      m_side(style == Style::WhiteLarge ? kLargeSide : kSmallSide)
{
    setObjectName(QStringLiteral("ActivityIndicatorView"));
    // Touches pass through to whatever lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(m_side, m_side);
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
    hide();
}

void ActivityIndicatorView::startAnimating()
{
    m_timer.start();
    show();
    // Raised so it draws above siblings added after it.
    raise();
}

void ActivityIndicatorView::stopAnimating()
{
    m_timer.stop();
    if (m_hidesWhenStopped)
        hide();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // Turning the flag on while stopped hides at once; turning it off does not show the view.
    if (hides && !isAnimating())
        hide();
}

void ActivityIndicatorView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize ActivityIndicatorView::sizeHint() const
{
    return QSize(m_side, m_side);
}

void ActivityIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn in the square of the smaller side: side 20 gives spokes from 4.4 to 9.2 px out and a
    // 1.8 px pen.
    const qreal side = qMin(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    const qreal inner = side * 0.22;
    const qreal outer = side * 0.46;
    QPen pen(m_color, qMax<qreal>(1.5, side * 0.09), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The leading spoke is solid, the ones behind it fade out.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor c = m_color;
        // Age 0 draws at full alpha, age 11 at 0.25.
        c.setAlphaF(1.0 - 0.75 * age / (kSpokes - 1));
        pen.setColor(c);
        p.setPen(pen);
        // Spoke 0 points up, and i grows clockwise because y runs down.
        const qreal angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        p.drawLine(QPointF(inner * std::cos(angle), inner * std::sin(angle)),
                   QPointF(outer * std::cos(angle), outer * std::sin(angle)));
    }
}
