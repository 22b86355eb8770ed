#pragma once

#include "app/ReruLeft_ViewController.h"
#include "widgets/ExpandableTableView.h"

#include <QString>

// Taps the menu row with that text as a finger would, opening the group
// sections on the way; false when the menu has no such row.
inline bool chooseMenuEntry(ReruLeft_ViewController *menu, const QString &text)
{
    if (!menu)
        return false;
    ExpandableTableView *entries = menu->categoryTableView();
    for (int s = 0; s < entries->numberOfSections(); ++s) {
        if (entries->canOpenSection(s))
            entries->openSection(s, false);
        for (int r = 0; r < entries->numberOfRowsInSection(s); ++r) {
            if (entries->rowText(s, r) == text) {
                entries->tapRow(s, r);
                return true;
            }
        }
    }
    return false;
}
