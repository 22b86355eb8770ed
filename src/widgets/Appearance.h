#pragma once

// The app's look in one call: the application font (Noto Sans CJK at the
// body size) and the style sheet. The app applies it at start-up; tests of
// widgets apply it to see them as the app shows them.
class Appearance
{
public:
    static void apply();
};
