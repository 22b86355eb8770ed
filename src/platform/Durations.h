#pragma once

// The one source of animation lengths and holds. Each class keeps its nominal
// lengths as named constants and asks here for the length to run: the nominal
// one times the scale, which is 1 in the client. Tests set the scale to zero
// so that slides, fades and holds end on the next turn of the event loop.
class Durations
{
public:
    static double scale();
    static void setScale(double scale);

    // A hold before something happens (a timer): may be zero.
    static int hold(int nominalMs);
    // An animation's length: at least 1 ms even at scale zero, because a
    // zero-length animation ends inside start(), before its caller has
    // finished setting up around it.
    static int animation(int nominalMs);
};
