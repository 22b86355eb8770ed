/*
 * Shows one current offer as a row of child widgets positioned by hand. layoutRow places them and
 * runs after every data change and every resize. setContentData copies what the layout needs from
 * the model into members: the full title, the picture's logical size and the precomputed content
 * height. The layout therefore never reads the model again. A null model blanks every field and
 * hides the picture.
 */
#include "promotions/OfferCell.h"

#include "promotions/PromotionModel.h"
#include "platform/AppFont.h"
#include "widgets/WrappedTextView.h"

#include <QFrame>
#include <QLabel>
#include <QtMath>

OfferCell::OfferCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OfferCell"));
    // Without this attribute, style-sheet backgrounds are not painted on a plain QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("ArticleCellTitle"));
    m_titleLabel->setFont(AppFont::systemFont(kTitleFontPx));

    m_pictureView = new QLabel(this);
    m_pictureView->setObjectName(QStringLiteral("OfferCellPicture"));
    m_pictureView->setAlignment(Qt::AlignCenter);

    // The content uses the same font size as the model's height measurement, so the measured
    // height matches what is drawn.
    m_contentView = new WrappedTextView(PromotionRecord::kContentFontPx, QColor(0x55, 0x55, 0x55), this);
    m_contentView->setObjectName(QStringLiteral("OfferCellContent"));

    m_viewsLabel = new QLabel(this);
    m_viewsLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_viewsLabel->setFont(AppFont::systemFont(kInfoFontPx));

    m_timeLabel = new QLabel(this);
    m_timeLabel->setObjectName(QStringLiteral("SecondaryText"));
    m_timeLabel->setFont(AppFont::systemFont(kInfoFontPx));
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("Hairline"));
}

OfferCell::~OfferCell() = default;

void OfferCell::setContentData(const PromotionModel *model)
{
    m_title = model ? model->title() : QString();
    m_contentView->setText(model ? model->content() : QString());
    // Measured at PromotionRecord::kTextWidth, the same width layoutRow gives the content view.
    m_contentHeight = model ? model->contentHeight(PromotionRecord::kTextWidth) : 0;
    const QImage image = model ? model->image() : QImage();
    // Using the device-independent size lays a high-DPI image out in logical pixels.
    m_pictureSize = image.isNull() ? QSizeF() : image.deviceIndependentSize();
    m_pictureView->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    m_pictureView->setVisible(!image.isNull());
    m_viewsLabel->setText(QString::asprintf("浏览:%d", model ? model->views() : 0));
    m_timeLabel->setText(model ? model->publish_time() : QString());
    // Picture visibility and content height move everything below the title, so the layout is
    // redone.
    layoutRow();
}

QString OfferCell::contentText() const
{
    return m_contentView->text();
}

QRect OfferCell::contentRect() const
{
    return m_contentView->geometry();
}

void OfferCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void OfferCell::layoutRow()
{
    const int w = width();
    const int inner = w - 2 * kInset;
    m_titleLabel->setGeometry(kInset, kTitleTop, inner, kTitleHeight);
    // The unelided title is kept in m_title and elided again at each layout, so a wider row shows
    // more of it.
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, inner));

    int y = kBodyTop;
    // isVisibleTo reads the flag set in setContentData even while the cell itself is not yet
    // shown.
    if (m_pictureView->isVisibleTo(this)) {
        // Within the 20 points a row with a picture has more.
        const int pw = qCeil(m_pictureSize.width());
        const int ph = qCeil(m_pictureSize.height());
        m_pictureView->setGeometry((w - pw) / 2, kPictureTop, pw, ph);
        y = kPictureTop + ph + kPictureBottomGap;
    }
    const int contentHeight = qCeil(m_contentHeight);
    // The content width is the fixed text width used for measuring, not the row's inner width.
    m_contentView->setGeometry(kInset, y, int(PromotionRecord::kTextWidth), contentHeight);
    const int infoTop = y + contentHeight + kInfoGap;
    m_viewsLabel->setGeometry(kInset, infoTop, inner / 2, kInfoHeight);
    // The time takes what is left of the width, so an odd width loses nothing: 301 splits into 150
    // and 151.
    m_timeLabel->setGeometry(kInset + inner / 2, infoTop, inner - inner / 2, kInfoHeight);
    // The divider is the row's bottom pixel line, across the full width.
    m_divider->setGeometry(0, height() - 1, w, 1);
}
