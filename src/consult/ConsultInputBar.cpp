/*
 * Lays out and paints the input bar: a grey strip with a top hairline, a growing text view on the
 * left and a self-painted send button on the right. When the text view changes height, the bar
 * lays itself out again and reports the height it now needs. A resize also lays the children out
 * again.
 */
#include "consult/ConsultInputBar.h"

#include "platform/AppFont.h"
#include "widgets/GrowingTextView.h"
#include "widgets/Palette.h"

#include <QPainter>
#include <QPushButton>

namespace {

// The send button; it takes no focus, so pressing it leaves the input
// focused until the screen has read the text.
class SendButton : public QPushButton
{
public:
    explicit SendButton(QWidget *parent)
        : QPushButton(QStringLiteral("发送"), parent)
    {
        setObjectName(QStringLiteral("ok_button"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(AppFont::systemFont(ConsultInputBar::kButtonFontPx));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? Palette::kBrandDark : Palette::kBrand);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
        p.setFont(font());
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

ConsultInputBar::ConsultInputBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConsultInputBar"));
    m_textField = new GrowingTextView(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setFont(AppFont::systemFont(kFontPx));
    m_textField->setMinNumberOfLines(1);
    m_textField->setMaxNumberOfLines(5);
    m_okButton = new SendButton(this);
    // Layout happens here too, so the field takes its new height even if nobody resizes the bar.
    connect(m_textField, &GrowingTextView::heightChanged, this, [this] {
        layoutBar();
        Q_EMIT barHeightChanged(barHeight());
    });
    resize(320, kHeight);
    layoutBar();
}

ConsultInputBar::~ConsultInputBar() = default;

int ConsultInputBar::barHeight() const
{
    // The result is never below 44. For example, a field that fits at 60 high needs 60 + 2·5 = 70.
    return qMax(kHeight, m_textField->fittingHeight() + 2 * kMargin);
}

void ConsultInputBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBar();
}

void ConsultInputBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::kPaneGrey);
    // A one-pixel line along the top edge, a shade darker than the palette's hairline colour.
    p.fillRect(QRect(0, 0, width(), 1), Palette::kHairline.darker(108));
}

void ConsultInputBar::layoutBar()
{
    const int w = width();
    const int h = height();
    // Three insets: left of the field, between the field and the button, and right of the button.
    // At width 320 this gives 320 − 24 − 52 = 244.
    const int fieldWidth = w - 3 * kSideInset - kButtonWidth;
    const int fieldHeight = m_textField->fittingHeight();
    // The field keeps its top margin; a bar taller than its field centres it.
    const int fieldTop = qMax(kMargin, (h - fieldHeight) / 2);
    m_textField->setGeometry(kSideInset, fieldTop, fieldWidth, fieldHeight);
    // The button stays at the foot of the bar, beside the last line.
    m_okButton->setGeometry(w - kSideInset - kButtonWidth, h - (kHeight + kButtonHeight) / 2, kButtonWidth,
                            kButtonHeight);
}
