#pragma once

#include <QString>

// The checks of what a person typed into one of the platform's forms (a booking, a
// membership application), in the order the route asks for them. Once a check
// fails the later ones are skipped, so problem() is the first failure's message:
//
//   FormCheck check;
//   check.name(name, kMaxNameLength, QStringLiteral("请输入姓名！"))
//       .telephone(phone, QStringLiteral("请输入手机号！"))
//       .remark(remark, kMaxRemarkLength, FormCheck::Lines::One);
//   if (check.failed())
//       return DemoReply::failure(check.problem());
//
// Texts are taken as the route stores them (already trimmed). None may carry a
// control character: a line break or a "\r\nBCC:" would break the lines of the
// staff's lists, and of any mail header made from them.
class FormCheck
{
public:
    // Whether the form's box takes several lines (the booking's remarks): then a
    // plain line feed is part of the text.
    enum class Lines {
        One,
        Many
    };

    static constexpr int kMinTelephoneLength = 7;
    static constexpr int kMaxTelephoneLength = 20;

    // Required; the clients' empty texts ("null", "(null)") count as missing.
    FormCheck &name(const QString &value, int maxLength, const QString &whenMissing);
    // Required; digits with an optional leading "+" and single "-" between digits.
    FormCheck &telephone(const QString &value, const QString &whenMissing);
    // Optional free text.
    FormCheck &remark(const QString &value, int maxLength, Lines lines);
    // Any other rule of the route, in its place in the order.
    FormCheck &require(bool holds, const QString &problem);

    bool failed() const { return !m_problem.isNull(); }
    const QString &problem() const { return m_problem; }

    // No control character, and no line break unless the box takes several lines.
    static bool isPlainText(const QString &text, Lines lines);
    static bool isTelephone(const QString &text);

    // Any text the form names by label ("标题"): plain, at most maxLength.
    FormCheck &text(const QString &label, const QString &value, int maxLength, Lines lines);

private:
    QString m_problem;
};
