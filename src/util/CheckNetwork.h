#pragma once

// Whether the network is usable; raises the standard alert when it is not.
class CheckNetwork
{
public:
    static bool isExistenceNetwork();
};
