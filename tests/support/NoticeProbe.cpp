#include "support/NoticeProbe.h"

#include "util/MessageView.h"

#include <QEvent>

NoticeProbe::NoticeProbe(MessageView *notice)
{
    watch(notice);
}

void NoticeProbe::watch(MessageView *notice)
{
    if (m_notice)
        m_notice->removeEventFilter(this);
    m_notice = notice;
    if (m_notice)
        m_notice->installEventFilter(this);
}

MessageView *NoticeProbe::notice() const
{
    return qobject_cast<MessageView *>(m_notice.data());
}

bool NoticeProbe::shown(const QString &text) const
{
    const MessageView *view = notice();
    return m_texts.contains(text) || (view && !view->isHidden() && view->titleStr() == text);
}

bool NoticeProbe::eventFilter(QObject *watched, QEvent *event)
{
    // ShowToParent and HideToParent arrive even while the window itself is
    // not on screen. A text set while the notice was already up is caught
    // when it hides.
    const MessageView *view = notice();
    if (view && watched == view && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        const QString text = view->titleStr();
        if (event->type() == QEvent::ShowToParent || m_texts.isEmpty() || m_texts.last() != text)
            m_texts.append(text);
    }
    return QObject::eventFilter(watched, event);
}
