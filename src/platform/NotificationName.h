#pragma once

#include <QString>

// The names of the app's notifications, one constant each, so that a poster
// and its observers cannot drift apart by a letter. The texts are the names
// as they have always been.
class NotificationName
{
public:
    constexpr explicit NotificationName(const char *text)
        : m_text(text)
    {
    }
    constexpr const char *text() const { return m_text; }
    operator QString() const { return QString::fromLatin1(m_text); }

    // A login or registration has succeeded (the left menu retitles itself).
    static const NotificationName loginSuccess;
    // A side pane is about to show: it reloads its list.
    static const NotificationName RefshRightView;
    static const NotificationName RefshCityRightView;
    // A city was chosen in the city pane while the telephone directory is open.
    static const NotificationName refshTelTabel;
    // An option list changed an insurance choice (the insurance breakdown redraws).
    static const NotificationName refshInsurance;
    // An option list changed a loan choice (the calculator redraws).
    static const NotificationName refshcalulatore;
    // The insurance breakdown changed its choices (the calculator recomputes).
    static const NotificationName refshT_calu;
    // A reply to a question was accepted.
    static const NotificationName REFSHANSWERLIST;

private:
    const char *m_text;
};

inline constexpr NotificationName NotificationName::loginSuccess{"loginSuccess"};
inline constexpr NotificationName NotificationName::RefshRightView{"RefshRightView"};
inline constexpr NotificationName NotificationName::RefshCityRightView{"RefshCityRightView"};
inline constexpr NotificationName NotificationName::refshTelTabel{"refshTelTabel"};
inline constexpr NotificationName NotificationName::refshInsurance{"refshInsurance"};
inline constexpr NotificationName NotificationName::refshcalulatore{"refshcalulatore"};
inline constexpr NotificationName NotificationName::refshT_calu{"refshT_calu"};
inline constexpr NotificationName NotificationName::REFSHANSWERLIST{"REFSHANSWERLIST"};
