/*
 * Hosts one root widget under a status strip whose time a timer refreshes; setting a new root
 * detaches the old one and deletes it later. While interaction is disabled, an application-wide
 * filter swallows pointer and key events meant for this window. The window also marks the first
 * painted frame and reports changes to its minimised state.
 */
#include "app/PhoneWindow.h"

#include "app/LaunchTimeline.h"
#include "app/ShellKeys.h"

#include <QApplication>
#include <QEvent>
#include <QTime>
#include <QTimer>

PhoneWindow::PhoneWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PhoneWindow"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_StyledBackground);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusStrip"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setGeometry(0, 0, kWidth, kStatusHeight);
    updateClock();
    // Every 15 seconds, so the minutes shown lag the clock by at most that.
    m_clock.setInterval(1000 * 15);
    connect(&m_clock, &QTimer::timeout, this, &PhoneWindow::updateClock);
    m_clock.start();
    new ShellKeys(this);
}

void PhoneWindow::setRootViewController(QWidget *root)
{
    if (m_root == root)
        return;
    if (m_root) {
        m_root->hide();
        // Unparented before deleteLater, so it leaves the window at once rather than at the next
        // pass of the event loop.
        m_root->setParent(nullptr);
        m_root->deleteLater();
    }
    m_root = root;
    if (root) {
        root->setParent(this);
        root->setGeometry(contentRect());
        root->show();
        // Lowered so that the status strip, raised next, stays painted above the content.
        root->lower();
        m_status->raise();
    }
}

void PhoneWindow::setUserInteractionEnabled(bool on)
{
    if (m_interaction == on)
        return;
    m_interaction = on;
    if (on)
        qApp->removeEventFilter(this);
    else
        qApp->installEventFilter(this);
}

bool PhoneWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // isAncestorOf stays within one window, so events for widgets in other windows pass
        // through.
        if (auto *w = qobject_cast<QWidget *>(watched); w && (w == this || isAncestorOf(w)))
            return true;
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void PhoneWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The children paint after this, and the frame is flushed after them.
    if (!LaunchTimeline::hasPaintedFirstFrame())
        QTimer::singleShot(0, this, [] { LaunchTimeline::firstFramePainted(); });
}

void PhoneWindow::updateClock()
{
    m_status->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void PhoneWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Emits only when the minimised state really flips, not on other window state changes.
    if (event->type() != QEvent::WindowStateChange || isMinimized() == m_minimized)
        return;
    m_minimized = isMinimized();
    Q_EMIT minimizedChanged(m_minimized);
}
