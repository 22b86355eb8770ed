#pragma once

#include <QColor>

// The client's colours, in one place. style.qss uses the same values.
namespace Palette {
inline const QColor kBrand(0x1F, 0x4E, 0x8C); // title bars
inline const QColor kBrandDark(0x17, 0x3B, 0x6A);
inline const QColor kSecondaryText(0x6E, 0x6E, 0x6E); // 4.5:1 on white and on the pane grey
inline const QColor kPrimaryText(0x22, 0x22, 0x22);
inline const QColor kSlate(0x2B, 0x2F, 0x36); // left menu
inline const QColor kSlateHighlight(0x3D, 0x6F, 0xB0);
inline const QColor kPaneGrey(0xF0, 0xF1, 0xF3); // right panes
inline const QColor kHairline(0xE2, 0xE4, 0xE8);
inline const QColor kNoticeText(244, 244, 244);
constexpr int kTitleBarHeight = 44;
constexpr int kTitleFontPx = 18;
}
