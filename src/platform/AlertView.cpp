#include "platform/AlertView.h"

#include "widgets/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<QWidget> g_host;
QList<AlertView *> g_visible;
constexpr int kPanelWidth = 270;
}

AlertView::AlertView(const QString &title, const QString &message, const QStringList &buttonTitles,
                     QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_message(message)
    , m_buttonTitles(buttonTitles)
{
    setObjectName(QStringLiteral("AlertView"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("AlertPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(8);
    m_titleLabel = new QLabel(title, m_panel);
    m_titleLabel->setObjectName(QStringLiteral("AlertTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    m_messageLabel = new QLabel(message, m_panel);
    m_messageLabel->setObjectName(QStringLiteral("AlertMessage"));
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    column->addWidget(m_titleLabel);
    if (!message.isEmpty())
        column->addWidget(m_messageLabel);
    else
        m_messageLabel->hide();
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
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

AlertView::~AlertView()
{
    g_visible.removeAll(this);
}

QPushButton *AlertView::button(int index) const
{
    return m_buttons.value(index);
}

void AlertView::show()
{
    if (!parentWidget() && g_host)
        setParent(g_host);
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    else
        resize(320, 480);
    layoutPanel();
    if (!g_visible.contains(this))
        g_visible.append(this);
    QWidget::show();
    raise();
}

void AlertView::clickButton(int index)
{
    if (index < 0 || index >= m_buttonTitles.size())
        return;
    g_visible.removeAll(this);
    hide();
    // Keep ourselves alive while the callback runs; close afterwards.
    QPointer<AlertView> self(this);
    Q_EMIT clickedButtonAtIndex(index);
    if (self && m_callback)
        m_callback(this, index);
    if (self)
        close();
}

void AlertView::setHostWindow(QWidget *window) { g_host = window; }
QWidget *AlertView::hostWindow() { return g_host; }

QList<AlertView *> AlertView::visibleAlerts() { return g_visible; }

void AlertView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 100));
}

void AlertView::resizeEvent(QResizeEvent *)
{
    layoutPanel();
}

void AlertView::layoutPanel()
{
    const int w = qMin(kPanelWidth, width() - 20);
    m_panel->setFixedWidth(w);
    m_panel->adjustSize();
    m_panel->move((width() - w) / 2, (height() - m_panel->height()) / 2);
}
