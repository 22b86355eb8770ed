#pragma once

// The tour's extra pictures of the calculator screens.
class CalculatorTourStops
{
public:
    static void registerStops();
};
