/*
 * Builds a store header from three stacked children: a label with the elided name, a FoldArrow
 * that paints a chevron turned by arrowAngle(), and a flat button covering everything that catches
 * taps. A tap goes through foldBtPressed to the delegate. The header never flips its own state:
 * the delegate decides and calls setFold, which only repaints the arrow. resizeEvent places the
 * children from the right edge inward and re-elides the stored full name against the label's new
 * width.
 */
#include "contact/HeadView.h"

#include "contact/HeadViewDelegate.h"
#include "service/CommUtils.h"
#include "widgets/Icons.h"
#include "widgets/Palette.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kArrowBox = 12;
constexpr int kArrowRightInset = 16;
constexpr int kTextLeft = 15;
constexpr int kNameFontPx = 16;

// The arrow at the header's right edge, drawn at the header's turn.
class FoldArrow : public QWidget
{
public:
    explicit FoldArrow(HeadView *head)
        : QWidget(head),
          m_head(head)
    {
        // Mouse events pass through, so the full-size button beneath receives taps that land on
        // the arrow.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The painter moves to the centre, turns, and moves back, so the 12×12 chevron spins in
        // place rather than around its top-left corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_head->arrowAngle());
        p.translate(-width() / 2.0, -height() / 2.0);
        Icons::paint(&p, Icons::Kind::Chevron, QRectF(0, 0, width(), height()), Palette::kSecondaryText);
    }

private:
    HeadView *m_head;
};

} // namespace

HeadView::HeadView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TelHeadView"));
    setAttribute(Qt::WA_StyledBackground);
    resize(CommUtils::kScreenWidth, kHeight);

    m_headLabel = new QLabel(this);
    m_headLabel->setObjectName(QStringLiteral("TelHeadLabel"));
    m_headLabel->setFont(CommUtils::systemFont(kNameFontPx));
    m_buttonView = new FoldArrow(this);
    m_foldBt = new QPushButton(this);
    m_foldBt->setObjectName(QStringLiteral("TelHeadFoldButton"));
    m_foldBt->setFlat(true);
    m_foldBt->setFocusPolicy(Qt::NoFocus);
    connect(m_foldBt, &QPushButton::clicked, this, &HeadView::foldBtPressed);
}

void HeadView::setFold(bool fold)
{
    m_fold = fold;
    // Only the arrow reads m_fold, so only the arrow needs repainting.
    m_buttonView->update();
}

void HeadView::setName(const QString &name)
{
    m_name = name;
    // The name is elided against the label's current width, which is only right after resizeEvent
    // has run. That is why resizeEvent calls setName again with the kept full name.
    m_headLabel->setText(m_headLabel->fontMetrics().elidedText(name, Qt::ElideRight, m_headLabel->width()));
}

void HeadView::foldBtPressed()
{
    if (m_delegate)
        m_delegate->selectedWith(this);
}

void HeadView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Example: a 320-wide header gives arrowX = 320 - 16 - 12 = 292 and a label 292 - 15 - 8 = 269
    // wide. qMax keeps that width from going negative on very narrow headers.
    const int arrowX = width() - kArrowRightInset - kArrowBox;
    m_headLabel->setGeometry(kTextLeft, 0, qMax(0, arrowX - kTextLeft - 8), height() - 1);
    m_buttonView->setGeometry(arrowX, (height() - kArrowBox) / 2, kArrowBox, kArrowBox);
    // The button was created last, so it lies above the label and the arrow and takes taps over
    // the whole header.
    m_foldBt->setGeometry(rect());
    setName(m_name);
}
