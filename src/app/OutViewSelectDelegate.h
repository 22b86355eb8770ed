#pragma once

// What a screen implements to hear which row of an option list titled
// "预约项目" was chosen (the booking forms' item list).
class OutViewSelectDelegate
{
public:
    virtual void dismissedWithIndexRow(int row) = 0;

protected:
    ~OutViewSelectDelegate() = default;
};
