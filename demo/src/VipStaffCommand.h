#pragma once

#include <QStringList>

class QTextStream;

// The staff's side of membership, run against the platform's state file
// while the platform runs or not:
//
//   lumenar-demo-platform vip [--db FILE] [--data DIR] list
//   lumenar-demo-platform vip [--db FILE] approve USER_ID [--card NAME]
//   lumenar-demo-platform vip [--db FILE] reject USER_ID REASON...
//   lumenar-demo-platform vip [--db FILE] review USER_ID
//   lumenar-demo-platform vip [--db FILE] type 1|2|3
//
// An application is named by the user who sent it. Approving gives it a card
// (number: the enterprise's followed by the user's) valid for a year.
class VipStaffCommand
{
public:
    static constexpr const char *kName = "vip";

    // The arguments after "vip"; returns the exit code (0 done, 1 refused,
    // 2 usage).
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};
