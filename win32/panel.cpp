// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/panel.h"

#include "win32/layout_builder.h"
#include "win32/text.h"

#include <windowsx.h>

namespace vantora::win32 {

namespace {

constexpr const wchar_t* PanelClass = L"VantoraPanel";

// Registers the class once per process, whichever panel comes first.
void registerClass()
{
    static const bool registered = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof(type);
        // A change of size invalidates the whole panel; otherwise the old edge would remain inside
        // the enlarged one.
        type.style = CS_HREDRAW | CS_VREDRAW;
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // BeginPaint erases with this brush, so a painter need not clear what is no longer shown.
        type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        type.lpszClassName = PanelClass;
        return RegisterClassExW(&type) != 0;
    }();
    static_cast<void>(registered);
}

} // namespace

// The window has no size until place() is called. Its text is the accessible name, which is not
// drawn.
Panel::Panel(const layout::PanelLayout& layout, HWND parent, Paint paint, Click click)
    : layout_(layout), paint_(std::move(paint)), click_(std::move(click))
{
    registerClass();
    window_ = CreateWindowExW(0, PanelClass, toWide(layout.accessibleName).c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                              parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Panel::procedure));
}

// The parent destroys the child window. Here only the link is cut, so that a late message does not
// reach a dead object.
Panel::~Panel()
{
    if (IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

// MoveWindow wants an extent, not edges: from 10 to 110 is a width of 100.
void Panel::place(UINT dpi)
{
    const RECT place = Scale{dpi}.rect(layout_.place);
    MoveWindow(window_, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

LRESULT CALLBACK Panel::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* panel = reinterpret_cast<Panel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (panel == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        // Called without a test, so every panel needs a painter. The edge follows, so that no cell
        // covers it.
        panel->paint_(dc, client);
        RECT edge = client;
        DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // The point is in client coordinates, the same ones the painter draws in.
        if (panel->click_) {
            panel->click_({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        }
        return 0;
    case WM_CTLCOLORSTATIC:
        // Static controls ask their direct parent for colours, so the main window never sees this
        // message for a panel's cells.
        return reinterpret_cast<LRESULT>(controlColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace vantora::win32
