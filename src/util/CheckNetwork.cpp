#include "util/CheckNetwork.h"

#include "platform/AlertView.h"
#include "platform/Reachability.h"

#include <QDebug>

bool CheckNetwork::isExistenceNetwork()
{
    qDebug().noquote() << QStringLiteral("Func Name:%1").arg(QLatin1String(Q_FUNC_INFO));
    qDebug().noquote() << QStringLiteral("Func Name:%1").arg(QLatin1String(Q_FUNC_INFO));
    qDebug().noquote() << QStringLiteral("-------------");
    if (Reachability::isReachable())
        return true;
    auto *alert = new AlertView(QStringLiteral("哎呀！"), QStringLiteral("你的网络好像有问题，请重试！"),
                                {QStringLiteral("确定")});
    alert->show();
    return false;
}
