// identity.h - what desktops know the program by: the id that names its
// desktop entry, and its icon. Made by the build (identity.cpp.in).
#pragma once

namespace identity {

// Reverse-DNS, as the desktop entry's file name has it.
extern const char app_id[];

// icon_side x icon_side pixels, row by row, four bytes each: red, green,
// blue and alpha.
constexpr int icon_side = 48;
extern const unsigned char icon_rgba[icon_side * icon_side * 4];

}  // namespace identity
