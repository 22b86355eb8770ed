#include "widgets/GrowingTextView.h"

#include "widgets/Palette.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>

GrowingTextView::GrowingTextView(QWidget *parent)
    : QPlainTextEdit(parent),
      m_textColor(Palette::kPrimaryText)
{
    setObjectName(QStringLiteral("GrowingTextView"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::ClickFocus);
    document()->setDocumentMargin(kDocumentMargin);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextView::fitHeight);
    setTextColor(m_textColor);
}

GrowingTextView::~GrowingTextView() = default;

void GrowingTextView::setMinNumberOfLines(int lines)
{
    m_minLines = qMax(1, lines);
    m_maxLines = qMax(m_maxLines, m_minLines);
    fitHeight();
}

void GrowingTextView::setMaxNumberOfLines(int lines)
{
    m_maxLines = qMax(1, lines);
    m_minLines = qMin(m_minLines, m_maxLines);
    fitHeight();
}

void GrowingTextView::setText(const QString &text)
{
    setPlainText(text);
    moveCursor(QTextCursor::End);
    fitHeight();
}

void GrowingTextView::setPlaceholder(const QString &placeholder)
{
    setPlaceholderText(placeholder);
}

void GrowingTextView::setTextColor(const QColor &color)
{
    m_textColor = color;
    // The style sheet sets the colour of every input, so the text colour is
    // a style rule of this view; it keeps the sheet's frame and padding.
    setStyleSheet(QStringLiteral("GrowingTextView { color: %1; }").arg(color.name()));
}

int GrowingTextView::lineCount() const
{
    // The lines as the view itself lays them out, so the height always
    // matches what it draws.
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    // Counting stops once the text is past what the view can show.
    const int cap = m_maxLines + 1;
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && lines < cap; block = block.next()) {
        if (!block.isVisible())
            continue;
        layout->blockBoundingRect(block); // lays the block out when it is not
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    return qMax(1, lines);
}

int GrowingTextView::visibleLineCount() const
{
    return qBound(m_minLines, lineCount(), m_maxLines);
}

int GrowingTextView::verticalChrome() const
{
    // Frame, style sheet padding and viewport margins: all that is not text.
    const QMargins frame = contentsMargins();
    const QMargins margins = viewportMargins();
    return frame.top() + frame.bottom() + margins.top() + margins.bottom();
}

int GrowingTextView::heightForLines(int lines) const
{
    // Each paragraph takes whole points, so a line is counted at its rounded-up height.
    const int lineHeight = int(std::ceil(QFontMetricsF(font()).lineSpacing()));
    return lines * lineHeight + int(std::ceil(2 * document()->documentMargin())) + kScrollSlack + verticalChrome();
}

int GrowingTextView::fittingHeight() const
{
    // The first lines as laid out: a line holding characters of a fallback
    // font (Chinese in a Latin font) is taller than the font's own line.
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const qreal margin = document()->documentMargin();
    const QTextBlock last = document()->lastBlock();
    qreal textHeight = 0;
    int counted = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && counted < m_maxLines; block = block.next()) {
        if (!block.isVisible())
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        QTextLayout *lines = block.layout();
        const int n = lines ? qMax(1, lines->lineCount()) : 1;
        if (counted + n <= m_maxLines || !lines) {
            textHeight += rect.height() - (block == last ? margin : 0);
            counted += n;
        } else {
            for (int i = 0; counted < m_maxLines && i < lines->lineCount(); ++i, ++counted)
                textHeight += lines->lineAt(i).height();
        }
    }
    if (counted < m_minLines)
        textHeight += (m_minLines - counted) * std::ceil(QFontMetricsF(font()).lineSpacing());
    return int(std::ceil(textHeight + 2 * margin)) + kScrollSlack + verticalChrome();
}

QSize GrowingTextView::sizeHint() const
{
    return QSize(QPlainTextEdit::sizeHint().width(), fittingHeight());
}

QSize GrowingTextView::minimumSizeHint() const
{
    return QSize(QPlainTextEdit::minimumSizeHint().width(), heightForLines(m_minLines));
}

void GrowingTextView::fitHeight()
{
    if (m_fitting)
        return;
    m_fitting = true;
    ensurePolished();
    const int old = height();
    const int fitting = fittingHeight();
    if (fitting != old) {
        resize(width(), fitting);
        updateGeometry();
        Q_EMIT heightChanged(old, fitting);
    }
    // Grown to its full height nothing needs scrolling; past it the cursor stays in view.
    if (visibleLineCount() >= lineCount())
        verticalScrollBar()->setValue(0);
    ensureCursorVisible();
    m_fitting = false;
}

void GrowingTextView::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Q_EMIT didBeginEditing();
}

void GrowingTextView::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Q_EMIT didEndEditing();
}

void GrowingTextView::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width wraps the text differently.
    fitHeight();
}

void GrowingTextView::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitHeight();
}
