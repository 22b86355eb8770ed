#pragma once

// Canned article list pages as the content API sends them: titles, summaries
// of two to four lines at phone width, view counts, times and, when a picture
// address is given, a thumbnail address per entry.

#include "support/EnvelopeText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace ArticlePages {

inline QString summaryFor(int n)
{
    static const QString sentences[] = {
        QStringLiteral("本周末展厅举办新车品鉴会，到店即可参加试驾并领取精美礼品。"),
        QStringLiteral("冬季用车需要注意轮胎气压、电瓶状态和防冻液的冰点，出行前请做好检查。"),
        QStringLiteral("全新车型正式上市，搭载高效动力总成与智能互联系统，油耗进一步降低。"),
        QStringLiteral("会员专享保养套餐限时优惠，预约后可享受快速通道服务。"),
    };
    QString text;
    for (int i = 0; i <= n % 3; ++i)
        text += sentences[(n + i) % 4];
    return text;
}

// The page of entries first .. first + count - 1 ("id" = the entry number).
inline QByteArray page(int first, int count, const QUrl &pictureBase = QUrl())
{
    QJsonArray list;
    for (int n = first; n < first + count; ++n) {
        QString picture;
        if (pictureBase.isValid())
            picture = pictureBase.toString() + QStringLiteral("?n=%1").arg(n);
        list.append(QJsonObject{
            {QStringLiteral("id"), QString::number(n)},
            {QStringLiteral("vanta_id"), QStringLiteral("1024")},
            {QStringLiteral("category_id"), QStringLiteral("3")},
            {QStringLiteral("title"), QStringLiteral("第%1期：新车上市与售后服务活动信息汇总").arg(n)},
            {QStringLiteral("summary"), summaryFor(n)},
            {QStringLiteral("views"), QString::number(100 + n * 7)},
            {QStringLiteral("last_update_date"), QString::number(1733900000 + n * 3600)},
            {QStringLiteral("image_url"), picture},
        });
    }
    return EnvelopeText::make(1, QString(), QJsonObject{{QStringLiteral("articlelist"), list}});
}

} // namespace ArticlePages
