/*
 * Keeps one process-wide list of open layers. A layer is added when shown and removed when a
 * button is pressed or when it is destroyed; visibleOf filters this list by kind. A layer without
 * a parent attaches itself to the host window when shown.
 */
#include "platform/ButtonOverlay.h"

#include <QPainter>
#include <QPointer>

namespace {
QPointer<QWidget> g_host;
constexpr int kPhoneWidth = 320;
constexpr int kPhoneHeight = 480;
}

ButtonOverlay::ButtonOverlay(const QStringList &buttonTitles, QWidget *parent)
    : QWidget(parent),
      m_buttonTitles(buttonTitles)
{
    // close() therefore deletes the layer as well.
    setAttribute(Qt::WA_DeleteOnClose);
}

ButtonOverlay::~ButtonOverlay()
{
    visible().removeAll(this);
}

QList<ButtonOverlay *> &ButtonOverlay::visible()
{
    static QList<ButtonOverlay *> list;
    return list;
}

void ButtonOverlay::show()
{
    if (!parentWidget() && g_host)
        setParent(g_host);
    // Without a host, the layer stands alone at the phone's 320×480 size.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    else
        resize(kPhoneWidth, kPhoneHeight);
    layoutPanel();
    // Showing a layer again does not list it twice.
    if (!visible().contains(this))
        visible().append(this);
    QWidget::show();
    raise();
}

void ButtonOverlay::clickButton(int index)
{
    if (index < 0 || index >= m_buttonTitles.size())
        return;
    // The layer is unlisted and hidden before reporting, so receivers already see it as gone.
    visible().removeAll(this);
    hide();
    // The receivers may delete the layer; close it only if it is still there.
    QPointer<ButtonOverlay> self(this);
    Q_EMIT clickedButtonAtIndex(index);
    if (self)
        runCallback(index);
    if (self)
        close();
}

void ButtonOverlay::setHostWindow(QWidget *window)
{
    g_host = window;
}
QWidget *ButtonOverlay::hostWindow()
{
    return g_host;
}

void ButtonOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 100));
}

void ButtonOverlay::resizeEvent(QResizeEvent *)
{
    layoutPanel();
}
