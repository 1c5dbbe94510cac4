// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/window_layout.h"

#include <functional>
#include <windows.h>

namespace vantora::win32 {

// A raised panel of the main window: a child window with a one-pixel raised edge on the button face. What it shows
// it draws through its owner's paint function, and a click into it goes to its owner's click function with the point
// in the panel.
class Panel
{
public:
    using Paint = std::function<void(HDC dc, const RECT& client)>;
    using Click = std::function<void(POINT point)>;

    Panel(const layout::PanelLayout& layout, HWND parent, Paint paint, Click click = {});
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
    ~Panel();

    HWND window() const { return window_; }
    const layout::PanelLayout& layout() const { return layout_; }
    // Its place at the dpi.
    void place(UINT dpi);
    void redraw() { InvalidateRect(window_, nullptr, TRUE); }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const layout::PanelLayout& layout_;
    Paint paint_;
    Click click_;
    HWND window_ = nullptr;
};

} // namespace vantora::win32
