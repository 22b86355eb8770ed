/*
 * Lays out the parts that thread rows share. The constructor builds the labels, badge, text view
 * and hairline, setEntry stores the content, and layoutEntry places everything from the positions
 * a subclass gives through entryGeometry, again on every resize. textHeight measures the text
 * exactly as layoutEntry sizes it.
 */
#include "consult/ThreadEntryCell.h"

#include "consult/ConsultText.h"
#include "consult/EditorBadge.h"
#include "platform/AppFont.h"
#include "widgets/Palette.h"
#include "widgets/WrappedText.h"
#include "widgets/WrappedTextView.h"

#include <QFrame>
#include <QLabel>
#include <QtMath>

ThreadEntryCell::ThreadEntryCell(const QString &objectName, const QString &nameObjectName, int nameFontPx,
                                 const QString &textObjectName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    m_nameLabel = ConsultText::label(this, nameObjectName, nameFontPx, Palette::kBrand);
    m_editImage = new QLabel(this);
    m_editImage->setObjectName(QStringLiteral("EditorBadge"));
    // The badge is drawn once, at the pixel ratio the widget has when it is constructed.
    m_editImage->setPixmap(EditorBadge::pixmap(devicePixelRatioF()));
    m_editImage->hide();
    m_textView = new WrappedTextView(kTextFontPx, Palette::kPrimaryText, this);
    m_textView->setObjectName(textObjectName);
    m_referLabel = ConsultText::label(this, QStringLiteral("SecondaryText"), kFooterFontPx, Palette::kSecondaryText);
    m_timeLabel = ConsultText::label(this, QStringLiteral("SecondaryText"), kFooterFontPx, Palette::kSecondaryText);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("Hairline"));
}

ThreadEntryCell::~ThreadEntryCell() = default;

int ThreadEntryCell::textHeight(const QString &text)
{
    // Measures at the same font size and 280 width that the text view is given, rounded up so no
    // line is clipped.
    return int(std::ceil(WrappedText::height(text, AppFont::systemFont(kTextFontPx), kTextWidth)));
}

void ThreadEntryCell::setEntry(const QString &name, bool edited, const QString &text, const QString &refer,
                               const QString &time)
{
    m_name = name;
    m_editImage->setVisible(edited);
    m_textView->setText(text);
    m_refer = refer;
    m_timeLabel->setText(time);
    layoutEntry();
}

void ThreadEntryCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutEntry();
}

void ThreadEntryCell::layoutEntry()
{
    const Geometry g = entryGeometry();
    // isVisibleTo ignores whether the row itself is shown yet, so the badge keeps its space even
    // before the row appears.
    const bool badge = m_editImage->isVisibleTo(this);
    const int badgeSpace = badge ? kBadgeGap + EditorBadge::kSide : 0;
    // The name gets the room left of nameRight after the badge; e.g. nameRight 200 with the badge
    // gives 200 − 20 − 20 = 160.
    const int nameRoom = qMax(0, g.nameRight - kTextLeft - badgeSpace);
    const int nameWidth = qMin(int(std::ceil(AppFont::autoSizeString(m_name, m_nameLabel->font()))), nameRoom);
    m_nameLabel->setGeometry(kTextLeft, kNameTop, nameWidth, kNameHeight);
    // Elided to the width it was actually given, so a long name ends in an ellipsis just before
    // the badge.
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideRight, nameWidth));
    if (badge)
        m_editImage->setGeometry(kTextLeft + nameWidth + kBadgeGap, kNameTop + (kNameHeight - EditorBadge::kSide) / 2,
                                 EditorBadge::kSide, EditorBadge::kSide);

    const int textH = textHeight(m_textView->text());
    m_textView->setGeometry(kTextLeft, g.textTop, kTextWidth, textH);

    const int right = kTextLeft + kTextWidth;
    const int footerTop = g.textTop + textH + g.footerGap;
    const int timeWidth = m_timeLabel->fontMetrics().horizontalAdvance(m_timeLabel->text());
    m_timeLabel->setGeometry(right - timeWidth, footerTop, timeWidth, kFooterHeight);
    // The origin label takes what the time leaves, less kInset; e.g. a time 50 wide gives 300 − 50
    // − 10 − 20 = 220.
    const int referWidth = qMax(0, right - timeWidth - kInset - kTextLeft);
    m_referLabel->setGeometry(kTextLeft, footerTop, referWidth, kFooterHeight);
    m_referLabel->setText(m_referLabel->fontMetrics().elidedText(m_refer, Qt::ElideRight, referWidth));
    m_divider->setGeometry(g.dividerLeft, height() - 1, width() - g.dividerLeft, 1);
}
