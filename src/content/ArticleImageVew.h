#pragma once

#include <QPointF>
#include <QSize>
#include <QWidget>

class ActivityIndicatorView;
class QImage;
class QLabel;

// The viewer of an article's picture: black over the whole window, a spinner
// until the picture is in, then the picture fitted to the screen. Pinch or
// the wheel zooms it (up to kMaxZoom), a finger moves a zoomed picture, and a
// tap anywhere closes the viewer. It covers its parent (the window) and
// follows its size.
class ArticleImageVew : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kMaxZoom = 4;
    // A finger that moves less than this is a tap.
    static constexpr int kTapSlop = 6;

    explicit ArticleImageVew(QWidget *parent = nullptr);
    ~ArticleImageVew() override;

    QLabel *imageView() const { return m_imageView; }
    ActivityIndicatorView *waitAIView() const { return m_waitAIView; }
    // 1 while the picture is fitted to the screen.
    qreal zoom() const { return m_zoom; }
    // The picture's rectangle at zoom 1: as large as fits, in the middle.
    static QRectF fittedRect(const QSizeF &picture, const QSizeF &screen);

    // Stops the spinner and shows the picture (nothing when the bytes are no
    // picture). The bytes are decoded off the main thread; the picture
    // appears when they are.
    void layoutImageWithData(const QByteArray &data);
    // Stops the spinner and removes the overlay.
    void layoutImageFail();
    // The tap recogniser: removes the overlay.
    void tap();
    // Zooms by a factor (kept within 1 and kMaxZoom), the point of the
    // picture under at staying where it is.
    void zoomBy(qreal factor, const QPointF &at);

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showImage(const QImage &image);
    void layoutPicture();
    void removeFromSuperview();

    QLabel *m_imageView = nullptr;
    ActivityIndicatorView *m_waitAIView = nullptr;
    QSize m_pictureSize;
    qreal m_zoom = 1;
    // The zoomed picture's middle, from the screen's middle.
    QPointF m_offset;
    bool m_pressed = false;
    bool m_moved = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    bool m_removed = false;
};
