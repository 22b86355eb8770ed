#pragma once

// The module codes of the menu file, shared by start-up and the left menu.
namespace ModuleCode {

enum Code : int {
    Offer = 100,         // current promotions
    Article = 200,       // newest articles
    StoreMap = 300,      // no screen
    GroupService = 400,  // group heading
    ReAdvisory = 401,    // questions and answers
    WantAdvisor = 402,   // appointment booking
    TelList = 403,       // telephone directory
    GroupCompany = 500,  // group heading
    Introduction = 501,  // enterprise introduction
    StoresInfo = 502,    // branch stores
    Certification = 503, // enterprise certification
    Vip = 600,           // VIP membership
    Login = 700,         // login / logout
    Feedback = 800,      // feedback
    About = 900,         // about
    Hidden = 1000,       // entries with this code are left out of the menu
    GroupTools = 1100,   // group heading
    Weather = 1101,      // weather and driving restriction
    Calculator = 1102,   // car purchase cost calculator
    InsuranceTel = 1103, // insurance service numbers
};

// The code text that marks a left-out entry.
inline constexpr const char *kHiddenCode = "1000";

// The three headings whose children are the selectable rows.
constexpr bool isGroup(int code)
{
    return code == GroupService || code == GroupCompany || code == GroupTools;
}

} // namespace ModuleCode
