#include "content/ArticleImageVew.h"

#include "widgets/ActivityIndicatorView.h"
#include "widgets/ImageDecoder.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

ArticleImageVew::ArticleImageVew(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ArticleImageVew"));
    setGeometry(0, 0, kWidth, kHeight);
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("ArticleImage"));
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->hide();
    m_waitAIView = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, this);
    m_waitAIView->move((kWidth - m_waitAIView->width()) / 2, (kHeight - m_waitAIView->height()) / 2);
    m_waitAIView->startAnimating();
}

ArticleImageVew::~ArticleImageVew() = default;

void ArticleImageVew::layoutImageWithData(const QByteArray &data)
{
    m_waitAIView->stopAnimating();
    ImageDecoder::decode(data, this, [this](const QImage &image) { showImage(image); });
}

void ArticleImageVew::showImage(const QImage &image)
{
    if (image.isNull())
        return;
    const QPixmap picture = QPixmap::fromImage(image);
    const QSize size = picture.deviceIndependentSize().toSize();
    m_imageView->setPixmap(picture);
    m_imageView->setGeometry(std::abs(kWidth - size.width()) / 2, std::abs(kHeight - size.height()) / 2, size.width(),
                             size.height());
    m_imageView->show();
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
    QColor dim(Qt::black);
    dim.setAlphaF(kDimming);
    p.fillRect(rect(), dim);
}

void ArticleImageVew::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ArticleImageVew::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (rect().contains(event->position().toPoint()))
        tap();
}
