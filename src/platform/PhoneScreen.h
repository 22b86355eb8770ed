#pragma once

// The phone's screen in points, for layouts below the window that owns it.
class PhoneScreen
{
public:
    static constexpr int kWidth = 320;
};
