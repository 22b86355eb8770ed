/*
 * Lays out the side-pane header: a drawn icon at the left inset, centred vertically, the wrapping
 * title label to its right, and a one-pixel divider on the bottom row. All three are placed again
 * on every resize.
 */
#include "content/ColumnTitleView.h"

#include "service/CommUtils.h"
#include "widgets/WrappedLabel.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

// Three stacked bars, the top one shorter: a column of articles.
class ColumnTitleView::Icon : public QWidget
{
public:
    explicit Icon(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(kIconSide, kIconSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        // The bars sit at a quarter, a half and three quarters of the side. With s = 18 that is y
        // 4.5, 9 and 13.5. The top bar ends at x 10.8 and the other two end 2 points short of the
        // edge.
        const qreal s = kIconSide;
        p.drawLine(QPointF(2, s * 0.25), QPointF(s * 0.6, s * 0.25));
        p.drawLine(QPointF(2, s * 0.5), QPointF(s - 2, s * 0.5));
        p.drawLine(QPointF(2, s * 0.75), QPointF(s - 2, s * 0.75));
    }
};

ColumnTitleView::ColumnTitleView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ColumnTitleView"));
    setAttribute(Qt::WA_StyledBackground);
    m_icon = new Icon(this);
    m_titleLabel = new WrappedLabel(QString(), this);
    m_titleLabel->setObjectName(QStringLiteral("ColumnTitleLabel"));
    m_titleLabel->setFont(CommUtils::systemFont(kTitleFontPx));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("ColumnTitleDivider"));
    // Starts out as the screen width by kHeight; a later resize places the children again.
    resize(CommUtils::kScreenWidth, kHeight);
}

void ColumnTitleView::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

void ColumnTitleView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    m_icon->move(kInset, (h - kIconSide) / 2);
    // The title starts 8 points past the icon: 12 + 18 + 8 = 38. Its width is clamped at 0 when
    // the header is narrow, and its height stops one pixel above the divider.
    const int left = kInset + kIconSide + 8;
    m_titleLabel->setGeometry(left, 0, qMax(0, width() - left - kInset), h - 1);
    m_divider->setGeometry(0, h - 1, width(), 1);
}
