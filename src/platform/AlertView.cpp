/*
 * Builds the alert's panel once, in the constructor: a title, the message if there is one, and a
 * row of buttons, each reporting its index through clickButton. layoutPanel sizes the panel to its
 * wrapped text and centres it in the layer; the alert's callback runs after the signal.
 */
#include "platform/AlertView.h"

#include "platform/RuledLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPanelWidth = 270;
}

AlertView::AlertView(const QString &title, const QString &message, const QStringList &buttonTitles, QWidget *parent)
    : ButtonOverlay(buttonTitles, parent),
      m_title(title),
      m_message(message)
{
    setObjectName(QStringLiteral("AlertView"));
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("AlertPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(8);
    m_titleLabel = new RuledLabel(title, m_panel);
    m_titleLabel->setObjectName(QStringLiteral("AlertTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel = new RuledLabel(message, m_panel);
    m_messageLabel->setObjectName(QStringLiteral("AlertMessage"));
    m_messageLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_titleLabel);
    // With an empty message the label still exists but stays hidden and outside the layout, so it
    // takes no space.
    if (!message.isEmpty())
        column->addWidget(m_messageLabel);
    else
        m_messageLabel->hide();
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // Buttons run left to right in title order, and each captures its own index.
    for (int i = 0; i < buttonTitles.size(); ++i) {
        auto *b = new QPushButton(buttonTitles.at(i), m_panel);
        b->setObjectName(QStringLiteral("AlertButton"));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, i] { clickButton(i); });
        m_buttons << b;
        row->addWidget(b);
    }
    column->addSpacing(4);
    column->addLayout(row);
}

AlertView::~AlertView() = default;

void AlertView::runCallback(int index)
{
    if (m_callback)
        m_callback(this, index);
}

void AlertView::layoutPanel()
{
    // The width is at most 270 and leaves at least 10 points on each side: a 250-wide layer gives
    // a 230-wide panel.
    const int w = qMin(kPanelWidth, width() - 20);
    m_panel->setFixedWidth(w);
    // Tall enough for the wrapped lines at this width, in the fonts of the
    // style sheet (adjustSize() would measure them at the panel's preferred
    // width instead).
    m_panel->ensurePolished();
    const QLayout *column = m_panel->layout();
    // When the layout has no height-for-width, the size hint's height serves.
    m_panel->resize(w, column->hasHeightForWidth() ? column->totalHeightForWidth(w) : m_panel->sizeHint().height());
    // The panel is centred in both directions: a 270×200 panel in a 320×480 layer lands at (25,
    // 140).
    m_panel->move((width() - w) / 2, (height() - m_panel->height()) / 2);
}
