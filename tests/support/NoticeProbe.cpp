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

bool NoticeProbe::shown(const QString &text) const
{
    return m_texts.contains(text) || (m_notice && !m_notice->isHidden() && m_notice->titleStr() == text);
}

bool NoticeProbe::eventFilter(QObject *watched, QEvent *event)
{
    // ShowToParent and HideToParent arrive even while the window itself is
    // not on screen. A text set while the notice was already up is caught
    // when it hides.
    if (watched == m_notice && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        const QString text = m_notice->titleStr();
        if (event->type() == QEvent::ShowToParent || m_texts.isEmpty() || m_texts.last() != text)
            m_texts.append(text);
    }
    return QObject::eventFilter(watched, event);
}
