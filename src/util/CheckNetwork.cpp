#include "util/CheckNetwork.h"

#include "platform/AlertView.h"
#include "platform/LogCategories.h"
#include "platform/Reachability.h"

bool CheckNetwork::isExistenceNetwork()
{
    const QString name = QString::fromLatin1(__func__);
    qCDebug(lcNetwork).noquote() << QStringLiteral("Func Name:%1").arg(name);
    qCDebug(lcNetwork).noquote() << QStringLiteral("Func Name:%1").arg(name);
    qCDebug(lcNetwork).noquote() << QStringLiteral("-------------");
    if (Reachability::isReachable())
        return true;
    const QString title = QStringLiteral("哎呀！");
    const QString message = QStringLiteral("你的网络好像有问题，请重试！");
    // A failed request checks once as it ends and its screen checks again:
    // one alert on screen says it all.
    for (AlertView *shown : AlertView::visibleAlerts())
        if (shown->title() == title && shown->message() == message && shown->tag() == 0)
            return false;
    // The alert closes (and deletes) itself when its button is pressed.
    auto *alert = new AlertView(title, message, {QStringLiteral("确定")});
    alert->show();
    return false;
}
