#pragma once

#include <QString>
#include <QVariantMap>

// One staff account as the desk sees it (never its password hash).
struct StaffMember
{
    qint64 id = 0;
    QString name; // what they log in with
    QString nick; // what customers see beside their answers
    QString role; // StaffRole
    bool mustChange = true;
    int passwordVersion = 0;

    static StaffMember fromRow(const QVariantMap &row)
    {
        StaffMember member;
        member.id = row.value(QStringLiteral("id")).toLongLong();
        member.name = row.value(QStringLiteral("name")).toString();
        member.nick = row.value(QStringLiteral("nick")).toString();
        member.role = row.value(QStringLiteral("role")).toString();
        member.mustChange = row.value(QStringLiteral("must_change")).toInt() != 0;
        member.passwordVersion = row.value(QStringLiteral("password_version")).toInt();
        return member;
    }
};
