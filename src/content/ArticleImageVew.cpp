/*
 * Shows one picture full-screen on black, fitted to the viewer, with zoom and pan. The viewer
 * covers its parent and follows the parent's resizes through an event filter. A spinner runs until
 * layoutImageWithData stops it and hands the bytes to ImageDecoder, whose callback passes the
 * result to showImage. Wheel notches, pinches and native zoom go through zoomBy, drags move
 * m_offset, and layoutPicture clamps that offset and places the label. A tap or a failed load
 * calls removeFromSuperview, which emits closed once and deletes the viewer later.
 */
#include "content/ArticleImageVew.h"

#include "widgets/ActivityIndicatorView.h"
#include "widgets/ImageDecoder.h"

#include <QGestureEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPixmap>
#include <QWheelEvent>
#include <cmath>

ArticleImageVew::ArticleImageVew(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ArticleImageVew"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("ArticleImage"));
    // The label ignores the mouse so that presses and drags reach the viewer itself.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setScaledContents(true);
    m_imageView->hide();
    m_waitAIView = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, this);
    m_waitAIView->startAnimating();
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

ArticleImageVew::~ArticleImageVew() = default;

// Returns the largest rect of the picture's aspect ratio inside the screen, centred. A 200x100
// picture on a 320x480 screen becomes 320x160 at (0, 160). The result is empty when either size is
// empty.
QRectF ArticleImageVew::fittedRect(const QSizeF &picture, const QSizeF &screen)
{
    if (picture.isEmpty() || screen.isEmpty())
        return {};
    const QSizeF fitted = picture.scaled(screen, Qt::KeepAspectRatio);
    return {QPointF((screen.width() - fitted.width()) / 2, (screen.height() - fitted.height()) / 2), fitted};
}

void ArticleImageVew::layoutImageWithData(const QByteArray &data)
{
    m_waitAIView->stopAnimating();
    ImageDecoder::decode(data, this, [this](const QImage &image) { showImage(image); });
}

void ArticleImageVew::showImage(const QImage &image)
{
    // A null image is ignored, leaving the viewer open with no picture.
    if (image.isNull())
        return;
    const QPixmap picture = QPixmap::fromImage(image);
    m_pictureSize = picture.deviceIndependentSize().toSize();
    m_imageView->setPixmap(picture);
    // A new picture starts unzoomed and centred.
    m_zoom = 1;
    m_offset = QPointF();
    layoutPicture();
    m_imageView->show();
}

void ArticleImageVew::layoutPicture()
{
    m_waitAIView->move((width() - m_waitAIView->width()) / 2, (height() - m_waitAIView->height()) / 2);
    const QRectF fitted = fittedRect(m_pictureSize, size());
    if (fitted.isEmpty())
        return;
    // A fitted 320x160 picture at zoom 2 is 640x320 on a 320x480 screen. That gives freeX = 160
    // and freeY = 0, so it pans up to 160 either way horizontally and not at all vertically.
    const QSizeF shown = fitted.size() * m_zoom;
    // A zoomed picture moves only as far as its edges allow: no black band
    // opens inside the screen where the picture could still cover it.
    const qreal freeX = qMax<qreal>(0, (shown.width() - width()) / 2);
    const qreal freeY = qMax<qreal>(0, (shown.height() - height()) / 2);
    m_offset = QPointF(qBound(-freeX, m_offset.x(), freeX), qBound(-freeY, m_offset.y(), freeY));
    const QPointF middle = QPointF(width() / 2.0, height() / 2.0) + m_offset;
    QRectF rect(QPointF(), shown);
    rect.moveCenter(middle);
    m_imageView->setGeometry(rect.toRect());
}

void ArticleImageVew::zoomBy(qreal factor, const QPointF &at)
{
    if (m_pictureSize.isEmpty() || !std::isfinite(factor) || factor <= 0)
        return;
    // The zoom is clamped to [1, kMaxZoom], and applied is the factor that actually takes effect.
    // At zoom 1 with offset 0, a doubling at 100 px right of centre gives offset 100 − 100·2 =
    // −100, which keeps that point fixed.
    const qreal zoom = qBound<qreal>(1, m_zoom * factor, kMaxZoom);
    const qreal applied = zoom / m_zoom;
    // The point under the fingers stays under them.
    const QPointF middle(width() / 2.0, height() / 2.0);
    m_offset = at - middle - (at - middle - m_offset) * applied;
    m_zoom = zoom;
    layoutPicture();
}

void ArticleImageVew::layoutImageFail()
{
    m_waitAIView->stopAnimating();
    removeFromSuperview();
}

void ArticleImageVew::tap()
{
    removeFromSuperview();
}

// m_removed makes a second call do nothing, so a tap after a failure still emits closed only once.
void ArticleImageVew::removeFromSuperview()
{
    if (m_removed)
        return;
    m_removed = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

void ArticleImageVew::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

void ArticleImageVew::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPicture();
}

bool ArticleImageVew::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ArticleImageVew::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = true;
    m_moved = false;
    m_pressPos = event->position();
    m_lastPos = m_pressPos;
}

void ArticleImageVew::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed)
        return;
    const QPointF pos = event->position();
    // A move under kTapSlop in Manhattan length is still a tap. After that, each move adds its
    // delta from the last position, not from the press.
    if (!m_moved && (pos - m_pressPos).manhattanLength() < kTapSlop)
        return;
    m_moved = true;
    m_offset += pos - m_lastPos;
    m_lastPos = pos;
    layoutPicture();
}

void ArticleImageVew::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool wasTap = m_pressed && !m_moved;
    m_pressed = false;
    // A tap counts only when released inside the viewer.
    if (wasTap && rect().contains(event->position().toPoint()))
        tap();
}

void ArticleImageVew::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // There are 120 units per notch. One notch forward zooms by 1.25 and one back by 1/1.25, since
    // pow takes the negative count.
    const qreal notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomBy(std::pow(1.25, notches), event->position());
}

bool ArticleImageVew::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            // Two fingers are no tap.
            m_moved = true;
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomBy(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The native zoom value is a relative change, so 1 + value is the factor.
            zoomBy(1 + native->value(), native->position());
            return true;
        }
    }
    return QWidget::event(event);
}
