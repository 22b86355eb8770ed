#pragma once

#include <QWidget>

class ActivityIndicatorView;
class QImage;
class QLabel;

// The overlay that shows an article's picture enlarged: black at 85 %, a
// spinner until the picture is in, the picture at its own size in the
// middle. A tap anywhere closes it.
class ArticleImageVew : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 460;
    static constexpr qreal kDimming = 0.85;

    explicit ArticleImageVew(QWidget *parent = nullptr);
    ~ArticleImageVew() override;

    QLabel *imageView() const { return m_imageView; }
    ActivityIndicatorView *waitAIView() const { return m_waitAIView; }

    // Stops the spinner and shows the picture (nothing when the bytes are no
    // picture), left = |320 - width| / 2, top = |460 - height| / 2. The bytes
    // are decoded off the main thread; the picture appears when they are.
    void layoutImageWithData(const QByteArray &data);
    // Stops the spinner and removes the overlay.
    void layoutImageFail();
    // The tap recogniser: removes the overlay.
    void tap();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showImage(const QImage &image);
    void removeFromSuperview();

    QLabel *m_imageView = nullptr;
    ActivityIndicatorView *m_waitAIView = nullptr;
    bool m_removed = false;
};
