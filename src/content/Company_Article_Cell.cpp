/*
 * Builds and lays out one article row. setContentData copies the entry's fields into setRow, which
 * stores the title and the sizes and then calls layoutRow. Resizes call layoutRow too, so the
 * geometry always follows the last data and the current width. The row height is computed
 * statically from the entry's imageHeight, which is the same value layoutRow uses for the
 * summary-and-thumbnail part, so the table's heights and the cell's layout agree.
 */
#include "content/Company_Article_Cell.h"

#include "content/Company_Aryicle_Model.h"
#include "platform/AppFont.h"
#include "widgets/Palette.h"
#include "widgets/WrappedTextView.h"

#include <QFrame>
#include <QLabel>
#include <QtMath>

Company_Article_Cell::Company_Article_Cell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Company_Article_Cell"));
    setAttribute(Qt::WA_StyledBackground);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("ArticleCellTitle"));
    m_titleLabel->setFont(AppFont::systemFont(kTitleFontPx));

    // The summary: whole lines only, the last one elided when text remains.
    m_contonLabel = new WrappedTextView(Company_Aryicle_Model::kSummaryFontPx, QColor(0x55, 0x55, 0x55), this);
    m_contonLabel->setObjectName(QStringLiteral("contonLabel"));

    m_snapImageView = new QLabel(this);
    m_snapImageView->setObjectName(QStringLiteral("ArticleCellThumbnail"));
    m_snapImageView->setAlignment(Qt::AlignCenter);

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

Company_Article_Cell::~Company_Article_Cell() = default;

int Company_Article_Cell::rowHeight(const Company_Aryicle_Model *model)
{
    // A null entry counts as a part of height zero, which gives just kRowFixedHeight.
    return rowHeight(model ? model->imageHeight() : 0.0f);
}

int Company_Article_Cell::rowHeight(float imageHeight)
{
    // ceil keeps a fractional part from being cut off. For example, an imageHeight of 40.2 gives
    // 41 plus kRowFixedHeight.
    return int(std::ceil(imageHeight)) + Company_Aryicle_Model::kRowFixedHeight;
}

void Company_Article_Cell::setContentData(const Company_Aryicle_Model *model)
{
    if (!model) {
        // A null entry clears every field and hides the thumbnail, since the image passed is null.
        setRow(QString(), QString(), QImage(), 0, 0, 0, QString());
        return;
    }
    setRow(model->title(), model->summary(), model->image(), model->imageHeight(), model->imageWidth(), model->views(),
           model->last_update_date());
}

void Company_Article_Cell::setRow(const QString &title, const QString &summary, const QImage &image, float imageHeight,
                                  float imageWidth, int views, const QString &time)
{
    m_title = title;
    m_contonLabel->setText(summary);
    m_imageHeight = imageHeight;
    m_imageWidth = imageWidth;
    // Uses the device-independent size rather than the pixel size. A 200 by 160 pixel thumbnail at
    // ratio 2 therefore takes 100 by 80 points.
    m_imageSize = image.isNull() ? QSizeF() : image.deviceIndependentSize();
    m_snapImageView->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    // layoutRow reads this visibility to choose the summary width.
    m_snapImageView->setVisible(!image.isNull());
    m_viewsLabel->setText(QString::asprintf("浏览:%d", views));
    m_timeLabel->setText(time);
    layoutRow();
}

QWidget *Company_Article_Cell::contonLabel() const
{
    return m_contonLabel;
}

QString Company_Article_Cell::summaryText() const
{
    return m_contonLabel->text();
}

QRect Company_Article_Cell::summaryRect() const
{
    return m_contonLabel->geometry();
}

void Company_Article_Cell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void Company_Article_Cell::layoutRow()
{
    const int w = width();
    const int inner = w - 2 * kInset;
    m_titleLabel->setGeometry(kInset, kTitleTop, inner, kTitleHeight);
    // The full title is kept in m_title and elided again for each width, so widening the row
    // brings back text that was cut earlier.
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideRight, inner));

    // Rounded up the same way as in rowHeight, so the part fills the height the table reserved for
    // it.
    const int part = int(std::ceil(m_imageHeight));
    // Without a thumbnail the summary has the whole width it was measured for.
    const bool hasImage = m_snapImageView->isVisibleTo(this);
    // These are the widths the entry measured its summary at. With an imageWidth of 100, the
    // summary gets kTextWidth - 100 - kThumbnailGap, matching partHeightBeside.
    const qreal textWidth = hasImage
        ? Company_Aryicle_Model::kTextWidth - m_imageWidth - Company_Aryicle_Model::kThumbnailGap
        : Company_Aryicle_Model::kTextWidth;
    m_contonLabel->setGeometry(kInset, kPartTop, qMax(0, int(std::floor(textWidth))), part);
    if (hasImage) {
        const int iw = int(std::ceil(m_imageSize.width()));
        const int ih = int(std::ceil(m_imageSize.height()));
        // The thumbnail is right-aligned at the inset and sized by its own points, not by the part
        // height.
        m_snapImageView->setGeometry(w - kInset - iw, kPartTop, iw, ih);
    }
    // The info line sits kInfoGap below the part. With a part of 41 it starts at 34 + 41 + 6 = 81.
    const int infoTop = kPartTop + part + kInfoGap;
    m_viewsLabel->setGeometry(kInset, infoTop, inner / 2, kInfoHeight);
    // The time label takes the remainder, so an odd width loses no pixel: an inner width of 301
    // splits into 150 and 151.
    m_timeLabel->setGeometry(kInset + inner / 2, infoTop, inner - inner / 2, kInfoHeight);
    m_divider->setGeometry(0, height() - 1, w, 1);
}
