// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/session_dialog.h"

#include "layout/screen_place.h"
#include "win32/text.h"

#include <array>

namespace vantora::win32 {

namespace {

constexpr int FirstControlId = 100;
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_NOIDLEMSG;

// An empty dialog template: the controls are made in pixels afterwards, from the description.
struct alignas(DWORD) EmptyTemplate
{
    DLGTEMPLATE head{DialogStyle, 0, 0, 0, 0, 0, 0};
    std::array<WORD, 3> rest{0, 0, 0}; // no menu, the system's dialog class, no title
};

using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

} // namespace

RECT frameAround(DWORD style, DWORD extendedStyle, bool menu, UINT dpi)
{
    // Windows 10 from version 1607 on knows the frame at every dpi; before, the system's dpi is the only one.
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    RECT frame{0, 0, 0, 0};
    if (adjustForDpi != nullptr) {
        adjustForDpi(&frame, style, menu ? TRUE : FALSE, extendedStyle, dpi);
    } else {
        AdjustWindowRectEx(&frame, style, menu ? TRUE : FALSE, extendedStyle);
    }
    return frame;
}

SessionDialog::SessionDialog(Dialog dialog, HWND owner) : dialog_(dialog), layout_(layout::layoutOf(dialog))
{
    static const EmptyTemplate empty{};
    window_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &empty.head, owner, &SessionDialog::procedure,
                                         reinterpret_cast<LPARAM>(this));
    SetWindowTextW(window_, toWide(caption(dialog)).c_str());
    controls_ = makeControls(layout_.controls, window_, FirstControlId);
    const DialogFields start;
    for (const BuiltControl& built : controls_) {
        if (built.control->field != nullptr) {
            setWindowText(built.window, (start.*built.control->field).text());
        }
    }
}

SessionDialog::~SessionDialog()
{
    if (IsWindow(window_)) {
        SetWindowLongPtrW(window_, DWLP_USER, 0);
        DestroyWindow(window_);
    }
}

std::vector<std::string> SessionDialog::fieldTexts() const
{
    std::vector<std::string> texts;
    for (const BuiltControl& built : controls_) {
        if (built.control->field != nullptr) {
            texts.push_back(toUtf8(windowText(built.window)));
        }
    }
    return texts;
}

void SessionDialog::setFieldTexts(const std::vector<std::string>& texts)
{
    std::size_t i = 0;
    for (const BuiltControl& built : controls_) {
        if (built.control->field != nullptr) {
            setWindowText(built.window, i < texts.size() ? texts[i] : std::string());
            ++i;
        }
    }
}

void SessionDialog::place(UINT dpi, const RECT& workArea)
{
    const Scale scale{dpi};
    if (fonts_ == nullptr || fonts_->dpi() != dpi) {
        fonts_ = std::make_unique<FontSet>(dpi);
        SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->get(layout::WindowFont)), FALSE);
        placeControls(controls_, *fonts_);
    }
    const layout::Rect outer = scale.layoutRect(layout_.outer);
    const layout::Rect area{workArea.left, workArea.top, workArea.right - workArea.left,
                            workArea.bottom - workArea.top};
    const layout::Point at = layout::placeOnScreen(outer, area, scale.layoutRect(layout::MainWindow.outer));
    // The client keeps the size the layout gives it inside a classic frame, whatever frame the system draws.
    const int clientWidth = scale(layout_.outer.width - 2 * layout::FrameBorder);
    const int clientHeight = scale(layout_.outer.height - 2 * layout::FrameBorder - layout::TitleBarHeight);
    const RECT frame = frameAround(static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                                   static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)), false, dpi);
    const int width = clientWidth + frame.right - frame.left;
    const int height = clientHeight + frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame the system draws is not the one it reported for the dpi, the client keeps its size.
    RECT client;
    GetClientRect(window_, &client);
    if (client.right != clientWidth || client.bottom != clientHeight) {
        SetWindowPos(window_, nullptr, 0, 0, width + clientWidth - client.right, height + clientHeight - client.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
}

void SessionDialog::show(HWND focus)
{
    ShowWindow(window_, SW_SHOW);
    // The player works the dialogs by the keyboard: the control that Enter or Space works is marked from the moment
    // the dialog opens, whatever the system hides until a key is pressed in it.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    SetForegroundWindow(window_);
    SetActiveWindow(window_);
    if (focus != nullptr) {
        SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
    }
    if (layout_.fieldFocusedOnActivation) {
        SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(firstField()), TRUE);
    }
}

void SessionDialog::hide()
{
    ShowWindow(window_, SW_HIDE);
}

HWND SessionDialog::control(std::string_view name) const
{
    for (const BuiltControl& built : controls_) {
        if (built.control->name == name) {
            return built.window;
        }
    }
    return nullptr;
}

HWND SessionDialog::control(const layout::Control* described) const
{
    for (const BuiltControl& built : controls_) {
        if (built.control == described) {
            return built.window;
        }
    }
    return nullptr;
}

HWND SessionDialog::firstField() const
{
    for (const BuiltControl& built : controls_) {
        if (built.control->field != nullptr) {
            return built.window;
        }
    }
    return nullptr;
}

INT_PTR CALLBACK SessionDialog::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        return FALSE;
    }
    auto* dialog = reinterpret_cast<SessionDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    return dialog == nullptr ? FALSE : dialog->handle(message, wParam, lParam);
}

INT_PTR SessionDialog::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        // IDOK (Enter in a field) and IDCANCEL (Esc) do nothing: no button is a default or cancel button.
        const int id = LOWORD(wParam);
        const auto index = static_cast<std::size_t>(id - FirstControlId);
        if (HIWORD(wParam) == BN_CLICKED && id >= FirstControlId && index < controls_.size() &&
            controls_[index].control->button && press_) {
            press_(*controls_[index].control->button);
        }
        return TRUE;
    }
    case WM_CLOSE:
        if (press_) {
            press_(DialogButton::CloseBox);
        }
        return TRUE;
    case WM_ACTIVATE:
        // The dialog whose field takes the focus every time it becomes active.
        if (LOWORD(wParam) != WA_INACTIVE && layout_.fieldFocusedOnActivation && IsWindowVisible(window_)) {
            SetFocus(firstField());
            SendMessageW(firstField(), EM_SETSEL, 0, -1);
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(controlColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST), &monitor);
        place(HIWORD(wParam), monitor.rcWork);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace vantora::win32
