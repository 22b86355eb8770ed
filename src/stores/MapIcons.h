#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The map's drawn pictures: pins and the buttons of the map screens.
class MapIcons
{
public:
    enum class Button {
        Map,        // a folded map: open the store map
        List,       // back to the list
        MyPosition, // an arrow: my position
        Store,      // a shop front: back to the store
        Directions, // a turn arrow: directions
    };

    static constexpr int kPinWidth = 22;
    static constexpr int kPinHeight = 32;
    static inline const QColor kRed{0xE0, 0x3C, 0x31};
    static inline const QColor kGreen{0x2E, 0xA0, 0x4F};

    // A pin whose tip is at the bottom centre; cached per colour.
    static const QPixmap &pin(const QColor &colour);
    static QIcon mapButtonIcon();
    static QPixmap button(Button kind, int size, const QColor &colour);
};
