#pragma once

// Which side panes a drag of the container's centre may uncover.
enum class PanType {
    Both = 0,      // left and right
    LeftOnly = 1,  // the menu only
    RightOnly = 2, // the right pane only
    None = 3       // the centre stays put (e.g. while a keyboard is up)
};
