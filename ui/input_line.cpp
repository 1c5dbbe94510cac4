// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input_line.h"

#include <QFocusEvent>

namespace vantora::ui {

namespace {

// Notes on focus loss whether the window or a popup took the focus, and on the next gain selects
// the whole text unless the focus returns that same way or comes by mouse.
bool followsWindow(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

void InputLine::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const bool returning = leftWithWindow_ && followsWindow(event->reason());
    leftWithWindow_ = false;
    if (event->reason() != Qt::MouseFocusReason && !returning) {
        selectAll();
    }
}

void InputLine::focusOutEvent(QFocusEvent* event)
{
    leftWithWindow_ = followsWindow(event->reason());
    QLineEdit::focusOutEvent(event);
}

} // namespace vantora::ui
