// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/window_layout.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <windows.h>

namespace vantora::win32 {

// The description's places are pixels at 96 dpi; a window at another dpi scales every one of them by the same factor.
struct Scale
{
    UINT dpi = USER_DEFAULT_SCREEN_DPI;

    int operator()(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }
    RECT rect(layout::Rect place) const;
    layout::Rect layoutRect(layout::Rect place) const;
};

// The dpi a window is drawn at: its monitor's where Windows tells it, else the system's.
UINT dpiOf(HWND window);

// The description's fonts at one dpi, each made when first asked for and deleted with the set.
class FontSet
{
public:
    explicit FontSet(UINT dpi) : dpi_(dpi) {}
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;
    ~FontSet();

    HFONT get(layout::Font font);
    UINT dpi() const { return dpi_; }

private:
    UINT dpi_;
    std::vector<std::pair<layout::Font, HFONT>> fonts_;
};

// A window made from a control of the description, which it keeps so that it can be laid out anew at another dpi.
struct BuiltControl
{
    const layout::Control* control = nullptr;
    HWND window = nullptr;
};

// The standard control for the description's kind: a static for a text or display (which takes clicks, so that a
// click on a text does nothing), an edit, a push button that is no default button, or a check box; in the parent,
// with the control's caption and the command id. Its place and font are set by placeControl.
HWND makeControl(const layout::Control& control, HWND parent, int id);

// Makes the controls in their order, which is also the order the focus takes, with ids from firstId on.
std::vector<BuiltControl> makeControls(std::span<const layout::Control> controls, HWND parent, int firstId);

// Gives the control its font and its place at the set's dpi: a text without a size takes the size of its caption, a
// check box is widened where its caption needs more room than its place has.
void placeControl(const BuiltControl& built, FontSet& fonts);
void placeControls(std::span<const BuiltControl> built, FontSet& fonts);

// What a static answers to WM_CTLCOLORSTATIC: its colour from the description, drawn without a background.
HBRUSH controlColours(HWND control, HDC dc);

// The size the text takes in the font.
SIZE textSize(HDC dc, HFONT font, std::wstring_view text);

std::wstring windowText(HWND window);
// Sets the text where it changed, and has what lies beneath drawn anew.
void setWindowText(HWND window, std::string_view text);

} // namespace vantora::win32
