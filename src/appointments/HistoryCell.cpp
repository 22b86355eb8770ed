/*
 * Shows one booking as a white rounded card on a grey row, with five plain-text labels at a fixed
 * left offset and a calendar mark at the card's top right. setContentData fills the labels from a
 * model, or from a default model when given null, keeps the note's extra height and lays the row
 * out; resizeEvent lays it out again. The static helpers build the same texts and measure them
 * with the same font and width the labels use. That lets rowHeight be asked before any cell
 * exists, and it lets layoutRow size the labels from their current text.
 */
#include "appointments/HistoryCell.h"

#include "appointments/AdvisorHistoryModel.h"
#include "appointments/CalendarMark.h"
#include "service/CommUtils.h"
#include "widgets/Palette.h"
#include "widgets/WrappedText.h"

#include <QLabel>
#include <QPainter>
#include <QtMath>

namespace {

// The card behind the texts: white, rounded, with a hairline edge.
class HistoryCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Palette::kHairline, 1));
        p.setBrush(Qt::white);
        // Inset by half a pixel so the one-pixel hairline falls on whole pixels instead of being
        // spread over two and blurred.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// Every label gets the kTextFontPx font that textHeight measures with, so measured and shown
// heights agree; plain text keeps the booking data from being read as markup.
QLabel *textLabel(QWidget *parent, const QString &objectName, const QColor &color, bool wrap)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(CommUtils::systemFont(HistoryCell::kTextFontPx));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

HistoryCell::HistoryCell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HistoryCell"));
    // Without auto-fill the palette's Window colour would not be painted, and the grey around the
    // card would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Palette::kPaneGrey);
    setPalette(pal);

    m_bgImageView = new HistoryCard(this);
    m_bgImageView->setObjectName(QStringLiteral("bgImageView"));
    m_nameLabel = textLabel(this, QStringLiteral("nameLabel"), Palette::kBrand, false);
    QFont bold = m_nameLabel->font();
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    m_timeLabel = textLabel(this, QStringLiteral("timeLabel"), Palette::kSecondaryText, false);
    m_typeLabel = textLabel(this, QStringLiteral("typeLabel"), Palette::kPrimaryText, true);
    m_statuLabel = textLabel(this, QStringLiteral("statuLabel"), Palette::kPrimaryText, true);
    m_remarksLabel = textLabel(this, QStringLiteral("remarksLabel"), Palette::kSecondaryText, true);
    m_calendarMark = new CalendarMark(this);
}

HistoryCell::~HistoryCell() = default;

int HistoryCell::textHeight(const QString &text)
{
    // Rounded up, so a fractional measured height still reserves its last partial pixel.
    return int(std::ceil(WrappedText::height(text, CommUtils::systemFont(kTextFontPx), kTextWidth)));
}

QString HistoryCell::typeText(const AdvisorHistoryModel &model)
{
    return QStringLiteral("预约类型：%1").arg(CommUtils::strEmptyReturn(QJsonValue(model.type())));
}

QString HistoryCell::statusText(const AdvisorHistoryModel &model)
{
    const QString status = QStringLiteral("预约状态：%1").arg(CommUtils::strEmptyReturn(QJsonValue(model.status())));
    // A note, when present, is appended in full-width brackets after the state, e.g. "预约状态：X（Y）".
    return model.note().isEmpty() ? status : status + QStringLiteral("（%1）").arg(model.note());
}

int HistoryCell::noteHeight(const AdvisorHistoryModel &model)
{
    // The note's extra height is the wrapped state-with-note height minus the bare prefix's
    // one-line height: if the first measures 66 and the prefix 22, the note adds 44.
    return model.note().isEmpty() ? 0 : textHeight(statusText(model)) - textHeight(QStringLiteral("预约状态："));
}

QString HistoryCell::remarksText(const AdvisorHistoryModel &model)
{
    return QStringLiteral("备注：%1   ").arg(CommUtils::strEmptyReturn(QJsonValue(model.remarks())));
}

int HistoryCell::rowHeight(const AdvisorHistoryModel *model)
{
    const AdvisorHistoryModel empty;
    const AdvisorHistoryModel &m = model ? *model : empty;
    // Integer division rounds down to a multiple of 20: a measured 47 gives 40, and anything under
    // 20 gives 0.
    const int t = textHeight(typeText(m)) / 20 * 20;
    // Measured without the three trailing spaces that remarksText appends for the label.
    const int r = textHeight(QStringLiteral("备注：%1").arg(CommUtils::strEmptyReturn(QJsonValue(m.remarks()))));
    return t + kRowBase + noteHeight(m) + r + kRowBottom;
}

QRect HistoryCell::calendarRect(int rowWidth)
{
    // Inside the card, as far from its top and right edges as the card is from the row's sides.
    return QRect(rowWidth - 2 * kCardInset - kCalendarSide, kCardInset / 2 + kCardInset, kCalendarSide, kCalendarSide);
}

void HistoryCell::setContentData(const AdvisorHistoryModel *model)
{
    const AdvisorHistoryModel empty;
    const AdvisorHistoryModel &m = model ? *model : empty;
    m_nameLabel->setText(CommUtils::strEmptyReturn(QJsonValue(m.name())));
    m_timeLabel->setText(CommUtils::strEmptyReturn(QJsonValue(m.time())));
    m_typeLabel->setText(typeText(m));
    m_statuLabel->setText(statusText(m));
    // Kept because layoutRow also runs on resize, when the model is no longer at hand.
    m_noteHeight = noteHeight(m);
    m_remarksLabel->setText(remarksText(m));
    layoutRow();
}

void HistoryCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void HistoryCell::layoutRow()
{
    // The card is inset 10 on the left and right and 5 on the top and bottom, since height - 10
    // leaves 5 below it.
    m_bgImageView->setGeometry(kCardInset, kCardInset / 2, width() - 2 * kCardInset, height() - kCardInset);
    const QRect mark = calendarRect(width());
    m_calendarMark->setGeometry(mark);
    // The name stops 4 pixels left of the calendar mark, so it never runs under it.
    m_nameLabel->setGeometry(kTextLeft, kNameTop, mark.left() - 4 - kTextLeft, kLineHeight);
    m_timeLabel->setGeometry(kTextLeft, kNameTop + kLineHeight, kTextWidth, kLineHeight);
    const int typeHeight = textHeight(m_typeLabel->text());
    m_typeLabel->setGeometry(kTextLeft, kTypeTop, kTextWidth, typeHeight);
    // The state box is one line, plus one spare pixel, plus the note's height; the remarks start
    // right below it, so both geometries must change together.
    m_statuLabel->setGeometry(kTextLeft, kTypeTop + typeHeight, kTextWidth, kLineHeight + 1 + m_noteHeight);
    m_remarksLabel->setGeometry(kTextLeft, kTypeTop + typeHeight + kLineHeight + 1 + m_noteHeight, kTextWidth,
                                textHeight(m_remarksLabel->text()));
}
