#include "util/CheckNetwork.h"

#include "platform/AlertView.h"
#include "platform/Reachability.h"

#include <QDebug>

bool CheckNetwork::isExistenceNetwork()
{
    const QString name = QString::fromLatin1(__func__);
    qDebug().noquote() << QStringLiteral("Func Name:%1").arg(name);
    qDebug().noquote() << QStringLiteral("Func Name:%1").arg(name);
    qDebug().noquote() << QStringLiteral("-------------");
    if (Reachability::isReachable())
        return true;
    // The alert closes (and deletes) itself when its button is pressed.
    auto *alert = new AlertView(QStringLiteral("哎呀！"), QStringLiteral("你的网络好像有问题，请重试！"),
                                {QStringLiteral("确定")});
    alert->show();
    return false;
}
