// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the windows open on a screen that is not the one the layout was made for, without any toolkit: every front
// end places its windows by this.

#include "layout/window_layout.h"

#include <algorithm>

namespace vantora::layout {

struct Point
{
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

namespace detail {

// The smallest move that puts a window's extent along one axis onto the area's: back from the far edge first, then
// onto the near edge, so that a window larger than the area keeps its start on it.
constexpr int shiftInto(int start, int length, int areaStart, int areaLength)
{
    const int moved = std::max(std::min(start, areaStart + areaLength - length), areaStart);
    return moved - start;
}

constexpr Point shiftInto(Rect outer, Rect available)
{
    return {shiftInto(outer.x, outer.width, available.x, available.width),
            shiftInto(outer.y, outer.height, available.y, available.height)};
}

} // namespace detail

// Where a window opens whose place and outer size were given for that screen (outer), when the screen offers the
// area available; main is the main window's place and size in the same measure. Every window keeps its place as long
// as the main window lies fully on the area. Otherwise the main window moves just enough to lie on it, and every
// dialog moves with it, so that they keep their order from left to right; a dialog that would then still leave the
// area is moved onto it as well. Where a window is larger than the area, its top left corner stays on it.
constexpr Point placeOnScreen(Rect outer, Rect available, Rect main = MainWindow.outer)
{
    const Point withMain = detail::shiftInto(main, available);
    const Rect moved{outer.x + withMain.x, outer.y + withMain.y, outer.width, outer.height};
    const Point onArea = detail::shiftInto(moved, available);
    return {moved.x + onArea.x, moved.y + onArea.y};
}

} // namespace vantora::layout
