// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen_place.h"

#include "layout/screen_place.h"

#include <QGuiApplication>
#include <QScreen>

namespace vantora::ui {

// Converts the Qt rectangles to the layout's own type, lets layout::placeOnScreen() work out the
// place with MainWindowOuter as the reference, and converts the result back.
QPoint placeOnScreen(QRect outer, QRect available)
{
    const auto rect = [](QRect r) { return layout::Rect{r.x(), r.y(), r.width(), r.height()}; };
    const layout::Point place = layout::placeOnScreen(rect(outer), rect(available), rect(MainWindowOuter));
    return {place.x, place.y};
}

QPoint placeOnScreen(QRect outer)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window keeps the place it was given.
    return screen == nullptr ? outer.topLeft() : placeOnScreen(outer, screen->availableGeometry());
}

} // namespace vantora::ui
