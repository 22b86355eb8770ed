/*
 * Four sections of menu titles, and a data source for ExpandableTableView whose callbacks read
 * those sections as they stand.
 */
#pragma once

#include "widgets/ExpandableTableView.h"

#include <QList>
#include <QPair>
#include <QStringList>

// Menu-like data: section 0 has no children, 1 and 3 open to show children,
// 2 is a single row again.
struct MenuData
{
    QList<QStringList> sections{
        {QStringLiteral("最新资讯")},
        {QStringLiteral("咨询服务"), QStringLiteral("我要提问"), QStringLiteral("预约试驾"), QStringLiteral("电话簿")},
        {QStringLiteral("关于我们")},
        {QStringLiteral("用车工具"), QStringLiteral("天气洗车"), QStringLiteral("购车计算")},
    };
    // The callbacks capture this and selected, so both must outlive the view; each selection
    // appends its section and row.
    ExpandableTableView::DataSource source(QList<QPair<int, int>> *selected)
    {
        ExpandableTableView::DataSource ds;
        ds.numberOfSections = [this] { return int(sections.size()); };
        ds.rowsInSection = [this](int s) { return int(sections.at(s).size()); };
        // A section opens only when it has rows beyond its title: sections 1 and 3 here.
        ds.canOpen = [this](int s) { return sections.at(s).size() > 1; };
        ds.cellText = [this](int s, int r) { return sections.at(s).at(r); };
        ds.didSelect = [selected](int s, int r) { selected->append({s, r}); };
        return ds;
    }
};
