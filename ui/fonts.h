#pragma once

#include <QFont>

namespace vantora::ui {

// The program's texts are laid out for "MS Sans Serif" and "Arial". Where the system lacks them, the closest
// sans-serif of the same size and weight takes their place, so that every caption still fits its place.

// "MS Sans Serif", the font of every window and dialog (8 point unless a display says otherwise).
QFont sansSerifFont(int pointSize = 8, bool bold = false);

// "Arial" at a height in pixels, the font of the number grid.
QFont arialFont(int pixelSize, bool bold);

} // namespace vantora::ui
