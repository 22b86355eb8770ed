#pragma once

class HeadView;

// Told when a section header of the telephone directory is tapped.
class HeadViewDelegate
{
public:
    virtual void selectedWith(HeadView *headView) = 0;

protected:
    ~HeadViewDelegate() = default;
};
