// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/layout_builder.h"

#include "win32/accessible_name.h"
#include "win32/text.h"

#include <algorithm>

namespace vantora::win32 {

namespace {

constexpr const wchar_t* ColourProperty = L"Vantora.Colour";

const wchar_t* faceName(layout::Face face)
{
    return face == layout::Face::Arial ? L"Arial" : L"MS Sans Serif";
}

DWORD styleOf(const layout::Control& control)
{
    DWORD style = WS_CHILD | WS_VISIBLE;
    switch (control.kind) {
    case layout::Kind::Text:
    case layout::Kind::Display:
        style |= SS_NOPREFIX | SS_NOTIFY;
        switch (control.align) {
        case layout::Align::Left:
            // One line, as in every window of the program; a text that needs more room is cut, not wrapped.
            style |= SS_LEFTNOWORDWRAP;
            break;
        case layout::Align::Right:
            style |= SS_RIGHT;
            break;
        case layout::Align::Centre:
            style |= SS_CENTER;
            break;
        }
        if (!control.top && control.place.height > 0) {
            // A single line, centred from top to bottom.
            style |= SS_CENTERIMAGE;
        }
        return style;
    case layout::Kind::Field:
        return style | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
    case layout::Kind::Button:
        return style | WS_TABSTOP | BS_PUSHBUTTON;
    case layout::Kind::CheckBox:
        return style | WS_TABSTOP | BS_AUTOCHECKBOX;
    }
    return style;
}

const wchar_t* classOf(layout::Kind kind)
{
    switch (kind) {
    case layout::Kind::Field:
        return L"EDIT";
    case layout::Kind::Button:
    case layout::Kind::CheckBox:
        return L"BUTTON";
    case layout::Kind::Text:
    case layout::Kind::Display:
        break;
    }
    return L"STATIC";
}

} // namespace

RECT Scale::rect(layout::Rect place) const
{
    const int left = (*this)(place.x);
    const int top = (*this)(place.y);
    return {left, top, left + (*this)(place.width), top + (*this)(place.height)};
}

layout::Rect Scale::layoutRect(layout::Rect place) const
{
    return {(*this)(place.x), (*this)(place.y), (*this)(place.width), (*this)(place.height)};
}

UINT dpiOf(HWND window)
{
    // Windows 10 from version 1607 on; looked up so that the program also starts where it is missing.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && window != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

FontSet::~FontSet()
{
    for (const auto& [font, handle] : fonts_) {
        DeleteObject(handle);
    }
}

HFONT FontSet::get(layout::Font font)
{
    const auto found =
        std::find_if(fonts_.begin(), fonts_.end(), [&font](const auto& entry) { return entry.first == font; });
    if (found != fonts_.end()) {
        return found->second;
    }
    // "MS Sans Serif" is sized in points, "Arial" in pixels of a 96 dpi screen.
    const int height = font.face == layout::Face::Arial
                           ? -MulDiv(font.size, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI)
                           : -MulDiv(font.size, static_cast<int>(dpi_), 72);
    HFONT handle = CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                               faceName(font.face));
    fonts_.emplace_back(font, handle);
    return handle;
}

HWND makeControl(const layout::Control& control, HWND parent, int id)
{
    const DWORD extended = control.kind == layout::Kind::Field ? WS_EX_CLIENTEDGE : 0;
    HWND window =
        CreateWindowExW(extended, classOf(control.kind), toWide(control.caption).c_str(), styleOf(control), 0, 0, 0, 0,
                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (window != nullptr && !control.accessibleName.empty()) {
        setAccessibleName(window, control.accessibleName);
    }
    if (window != nullptr && control.colour) {
        const COLORREF colour = RGB(control.colour->red, control.colour->green, control.colour->blue);
        SetPropW(window, ColourProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(colour) + 1));
    }
    return window;
}

std::vector<BuiltControl> makeControls(std::span<const layout::Control> controls, HWND parent, int firstId)
{
    std::vector<BuiltControl> built;
    built.reserve(controls.size());
    int id = firstId;
    for (const layout::Control& control : controls) {
        built.push_back({&control, makeControl(control, parent, id++)});
    }
    return built;
}

SIZE textSize(HDC dc, HFONT font, std::wstring_view text)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    return size;
}

void placeControl(const BuiltControl& built, FontSet& fonts)
{
    const layout::Control& control = *built.control;
    const Scale scale{fonts.dpi()};
    HFONT font = fonts.get(control.font.value_or(layout::WindowFont));
    SendMessageW(built.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT place = scale.rect(control.place);
    const bool fitsCaption = control.place.width == 0 && control.place.height == 0;
    if (fitsCaption || control.kind == layout::Kind::CheckBox) {
        HDC dc = GetDC(built.window);
        const SIZE text = textSize(dc, font, windowText(built.window));
        ReleaseDC(built.window, dc);
        if (fitsCaption) {
            // A pixel more than the text's extent, which a bitmap font's last glyph may need.
            place.right = place.left + text.cx + scale(1);
            place.bottom = place.top + text.cy;
        } else {
            // The box, the gap after it and the caption, and no more: a control may be laid over the rest of the
            // box's place ("Hub ein" over "Vantora"), and where two windows overlap, Windows draws and clicks the one
            // made first, the box, rather than the one laid over it.
            place.right = place.left + scale(13 + 4) + text.cx + scale(2);
        }
    }
    MoveWindow(built.window, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

void placeControls(std::span<const BuiltControl> built, FontSet& fonts)
{
    for (const BuiltControl& one : built) {
        placeControl(one, fonts);
    }
}

HBRUSH controlColours(HWND control, HDC dc)
{
    const auto colour = reinterpret_cast<UINT_PTR>(GetPropW(control, ColourProperty));
    SetTextColor(dc, colour != 0 ? static_cast<COLORREF>(colour - 1) : GetSysColor(COLOR_BTNTEXT));
    // Drawn on whatever lies beneath, as texts whose places overlap need.
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void setWindowText(HWND window, std::string_view text)
{
    const std::wstring wide = toWide(text);
    if (windowText(window) == wide) {
        return;
    }
    SetWindowTextW(window, wide.c_str());
    // A text drawn without a background of its own leaves the old text until its parent draws the place anew.
    if (HWND parent = GetParent(window); parent != nullptr) {
        RECT place;
        GetWindowRect(window, &place);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
        RedrawWindow(parent, &place, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

} // namespace vantora::win32
