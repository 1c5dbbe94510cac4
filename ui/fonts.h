// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace vantora::ui {

// The program's texts are laid out for "MS Sans Serif" and "Arial" (or a font with Arial's metrics). Where the system
// lacks all of them, its sans-serif face takes their place at a smaller size, chosen once at start-up, so that every
// caption still fits its place in the fixed layout.

// "MS Sans Serif", the font of every window and dialog (8 point unless a display says otherwise).
QFont sansSerifFont(int pointSize = 8, bool bold = false);

// "Arial" at a height in pixels, the font of the number grid.
QFont arialFont(int pixelSize, bool bold);

// How much smaller than asked the stand-in face is drawn: 1 where a declared font is installed.
double fallbackScale();

} // namespace vantora::ui
