// SPDX-License-Identifier: MIT
// The windows' colours: the classic Windows palette the game was designed with, in plain C++
// without Qt, so that the desktop (app/startup.cpp sets it as the application's palette) and the
// page (texts-json writes it into texts.json, web/make_site.py makes CSS custom properties of
// it) read the one table.
#pragma once

#include <cstdint>
#include <string_view>

namespace look {

enum class Group {
    Every,     // every colour group: active, inactive and disabled
    Disabled,  // the disabled group alone, over the colour set for every group
};

// One colour of the palette: a QPalette colour role by its name in Qt (QPalette::ColorRole), the
// group it is set in, and its colour as 0xRRGGBB.
struct PaletteColour {
    std::string_view role;
    Group group;
    std::uint32_t rgb;
};

// In the order they are set: a disabled colour after the one it overrides. A role not listed keeps
// the platform's colour.
inline constexpr PaletteColour kPalette[] = {
    {"Window", Group::Every, 0xf0f0f0},  // the button face, clBtnFace
    {"Button", Group::Every, 0xf0f0f0},
    {"WindowText", Group::Every, 0x000000},
    {"ButtonText", Group::Every, 0x000000},
    {"Text", Group::Every, 0x000000},
    {"Base", Group::Every, 0xffffff},
    {"AlternateBase", Group::Every, 0xf0f0f0},
    {"Light", Group::Every, 0xffffff},
    {"Midlight", Group::Every, 0xe3e3e3},
    {"Mid", Group::Every, 0xa0a0a0},
    {"Dark", Group::Every, 0xa0a0a0},
    {"Shadow", Group::Every, 0x696969},
    {"Highlight", Group::Every, 0x0078d7},
    {"HighlightedText", Group::Every, 0xffffff},
    {"ToolTipBase", Group::Every, 0xffffe1},
    {"ToolTipText", Group::Every, 0x000000},
    {"WindowText", Group::Disabled, 0x6d6d6d},
    {"ButtonText", Group::Disabled, 0x6d6d6d},
    {"Text", Group::Disabled, 0x6d6d6d},
};

}  // namespace look
