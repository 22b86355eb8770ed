/*
 * Draws the launch screen: a vertical brand gradient, a white ring holding a car silhouette, and a
 * child Spinner below it. A repeating timer owned by the view calls the spinner's advance() every
 * kSpinnerStepMs, which moves the bright spoke and repaints. The spinner turns from construction
 * until stop() halts the timer and hides it. isSpinning() is true only while both the timer runs
 * and the spinner is visible.
 */
#include "util/WaitingView.h"

#include "widgets/Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

// The white activity indicator: twelve spokes, the leading one brightest.
class Spinner : public QWidget
{
public:
    explicit Spinner(QWidget *parent)
        : QWidget(parent)
    {
        // Translucent so the parent's gradient shows between the spokes; transparent for mouse
        // events so clicks reach whatever lies under it.
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void advance()
    {
        // Wraps after the twelfth step back to spoke 0, so the highlight keeps circling.
        m_step = (m_step + 1) % WaitingView::kSpinnerSteps;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Spokes are drawn around the centre; with kSpinnerSize 37, outer is 18.5, inner 9.25 and
        // each spoke is about 3.3 wide and 9.25 long.
        p.translate(width() / 2.0, height() / 2.0);
        const qreal outer = qMin(width(), height()) / 2.0;
        const qreal inner = outer * 0.5;
        const qreal spoke = outer * 0.18;
        for (int i = 0; i < WaitingView::kSpinnerSteps; ++i) {
            // Adding kSpinnerSteps keeps the left operand non-negative, because % of a negative
            // number stays negative in C++. With m_step 3, spoke 3 has age 0 and spoke 4 has age
            // 11.
            const int age = (m_step - i + WaitingView::kSpinnerSteps) % WaitingView::kSpinnerSteps;
            QColor c(Qt::white);
            // Age 0 gives full opacity; age 11 gives 1 - 0.8 * 11 / 12, about 0.27, so trailing
            // spokes fade but never vanish.
            c.setAlphaF(1.0 - 0.8 * age / WaitingView::kSpinnerSteps);
            p.save();
            p.rotate(360.0 * i / WaitingView::kSpinnerSteps);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(-spoke / 2, -outer, spoke, outer - inner), spoke / 2, spoke / 2);
            p.restore();
        }
    }

private:
    int m_step = 0;
};

} // namespace

WaitingView::WaitingView(QWidget *parent)
    : WaitingView(defaultFrame(), parent)
{
}

WaitingView::WaitingView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WaitingView"));
    setGeometry(frame);
    auto *spinner = new Spinner(this);
    spinner->setObjectName(QStringLiteral("refreshSpinner"));
    // Centres the square spinner on kSpinnerCenter in this view's coordinates: 160 - 18 and 230 -
    // 18 give a 37-by-37 box at (142, 212).
    spinner->setGeometry(kSpinnerCenter.x() - kSpinnerSize / 2, kSpinnerCenter.y() - kSpinnerSize / 2, kSpinnerSize,
                         kSpinnerSize);
    _refreshSpinner = spinner;

    m_spinTimer = new QTimer(this);
    m_spinTimer->setInterval(kSpinnerStepMs);
    // The lambda holds the raw spinner pointer; both the spinner and the timer are children of
    // this view, so they are destroyed together.
    connect(m_spinTimer, &QTimer::timeout, this, [spinner] { spinner->advance(); });
    m_spinTimer->start();
}

WaitingView::~WaitingView() = default;

void WaitingView::stop()
{
    m_spinTimer->stop();
    _refreshSpinner->hide();
}

bool WaitingView::isSpinning() const
{
    return m_spinTimer->isActive() && !_refreshSpinner->isHidden();
}

void WaitingView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0.0, Palette::kBrand);
    background.setColorAt(1.0, Palette::kBrandDark);
    p.fillRect(rect(), background);

    // The emblem: a ring around a car seen from the side, above the spinner.
    const QPointF c(width() / 2.0, kSpinnerCenter.y() - 90);
    // The ring sits 90 px above the spinner centre, horizontally centred on the view's width.
    const qreal r = 44;
    QPen ring(QColor(255, 255, 255, 220), 3);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);

    QPainterPath car;
    car.moveTo(c.x() - 30, c.y() + 10);
    car.lineTo(c.x() - 30, c.y() + 2);
    car.quadTo(c.x() - 28, c.y() - 4, c.x() - 20, c.y() - 5);
    car.lineTo(c.x() - 12, c.y() - 16);
    car.lineTo(c.x() + 12, c.y() - 16);
    car.lineTo(c.x() + 21, c.y() - 5);
    car.quadTo(c.x() + 30, c.y() - 3, c.x() + 30, c.y() + 4);
    car.lineTo(c.x() + 30, c.y() + 10);
    car.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawPath(car);
    p.setBrush(Palette::kBrandDark);
    // Each wheel is a dark disc of radius 6 with a white hub of radius 3 painted over it.
    p.drawEllipse(QPointF(c.x() - 17, c.y() + 10), 6, 6);
    p.drawEllipse(QPointF(c.x() + 17, c.y() + 10), 6, 6);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(c.x() - 17, c.y() + 10), 3, 3);
    p.drawEllipse(QPointF(c.x() + 17, c.y() + 10), 3, 3);
}
