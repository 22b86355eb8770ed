#pragma once

// The contact modules: telephone directory, insurance numbers, introduction,
// feedback and about (and the help screen the booking forms open).
class ContactModule
{
public:
    static void registerModule();
};
