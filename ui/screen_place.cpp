// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_place.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace vantora::ui {

namespace {

// The smallest move that puts a window's extent along one axis onto the area's: back from the far edge first, then
// onto the near edge, so that a window larger than the area keeps its start on it.
int shiftInto(int start, int length, int areaStart, int areaLength)
{
    const int moved = std::max(std::min(start, areaStart + areaLength - length), areaStart);
    return moved - start;
}

QPoint shiftInto(QRect outer, QRect available)
{
    return {shiftInto(outer.x(), outer.width(), available.x(), available.width()),
            shiftInto(outer.y(), outer.height(), available.y(), available.height())};
}

} // namespace

QPoint placeOnScreen(QRect outer, QRect available)
{
    const QRect moved = outer.translated(shiftInto(MainWindowOuter, available));
    return moved.topLeft() + shiftInto(moved, available);
}

QPoint placeOnScreen(QRect outer)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? outer.topLeft() : placeOnScreen(outer, screen->availableGeometry());
}

} // namespace vantora::ui
