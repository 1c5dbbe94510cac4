// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/dialog_description.h"
#include "layout/window_layout.h"
#include "win32/layout_builder.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace vantora::win32 {

// A dialog as its description in layout/ has it: a window of the system's dialog class at a fixed place, created once
// and only shown and hidden afterwards, so that its fields keep their texts. It shows the field texts it is given,
// reports every button and the close box through the press function, and decides nothing itself; whoever shows it
// hides it. No button is a default button: Enter presses only the button that has the focus, and Esc does nothing.
class SessionDialog
{
public:
    using Press = std::function<void(DialogButton button)>;

    SessionDialog(Dialog dialog, HWND owner);
    SessionDialog(const SessionDialog&) = delete;
    SessionDialog& operator=(const SessionDialog&) = delete;
    ~SessionDialog();

    Dialog dialog() const { return dialog_; }
    HWND window() const { return window_; }
    void onPress(Press press) { press_ = std::move(press); }

    // The texts of the input fields in tab order; none for a dialog without fields.
    std::vector<std::string> fieldTexts() const;
    void setFieldTexts(const std::vector<std::string>& texts);

    // Places it at the dpi on the screen's working area, left of the main window (whose place on the screen the
    // layout was made for, moved onto the area as the dialog is).
    void place(UINT dpi, const RECT& workArea);
    // Shows it with the focus on this control of its own.
    void show(HWND focus);
    void hide();

    // The control of this name, for tests.
    HWND control(std::string_view name) const;
    // The window of one of the dialog's controls in its description; none for another's.
    HWND control(const layout::Control* described) const;

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
    HWND firstField() const;

    Dialog dialog_;
    const layout::DialogLayout& layout_;
    HWND window_ = nullptr;
    std::vector<BuiltControl> controls_;
    std::unique_ptr<FontSet> fonts_;
    Press press_;
};

// The size of a window's frame at the dpi, for a window of this style: what AdjustWindowRectEx adds to the client.
RECT frameAround(DWORD style, DWORD extendedStyle, bool menu, UINT dpi);

} // namespace vantora::win32
