// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/window_layout.h"

#include <QColor>
#include <QFont>
#include <QRect>

#include <span>
#include <vector>

class QWidget;

namespace vantora::ui {

constexpr QRect toQRect(layout::Rect rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

constexpr QColor toQColor(layout::Colour colour)
{
    return {colour.red, colour.green, colour.blue};
}

QFont toQFont(layout::Font font);

// The widget of a control, made in the parent at its place: a label, an InputLine, a push button that is no default
// button, or a check box. Its object name, caption, font, colours, alignment and name for screen readers are the
// control's; a field starts with no text, which whoever shows it puts there.
QWidget* makeControl(const layout::Control& control, QWidget* parent);

// The widgets of the controls in their order, which is also the order the focus takes from one to the next.
std::vector<QWidget*> makeControls(std::span<const layout::Control> controls, QWidget* parent);

} // namespace vantora::ui
