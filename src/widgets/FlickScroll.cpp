#include "widgets/FlickScroll.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

QScroller *FlickScroll::enable(QAbstractScrollArea *area)
{
    QWidget *viewport = area->viewport();
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(viewport);
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    scroller->setScrollerProperties(properties);
    return scroller;
}
