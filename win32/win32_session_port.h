// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_port.h"
#include "win32/session_dialog.h"

#include <array>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace vantora::win32 {

class MainWindow;

// The Windows side of the engine's port: shows the seven dialogs modally in a message loop of their own, hands every
// button the user presses to Session::press() and hides the dialog when that says so, shows the system's error
// message box captioned with the application's title, and moves the focus into the main window's input. The dialogs
// are created once when the port is attached to the main window and are only shown and hidden afterwards.
class Win32SessionPort : public SessionPort
{
public:
    Win32SessionPort() = default;

    // Creates the dialogs, owned by the main window's owner; call once, before the main window is shown.
    void attach(MainWindow& window);

    SessionDialog& dialog(Dialog dialog) const;
    const std::wstring& applicationTitle() const { return title_; }

    DialogButton openDialog(Dialog dialog, Session& session) override;
    void showError(std::string_view message) override;
    void focusInput() override;
    void selectInput() override;

private:
    MainWindow* window_ = nullptr;
    std::array<std::unique_ptr<SessionDialog>, std::size(AllDialogs)> dialogs_{};
    std::vector<HWND> open_; // the dialogs open now, the one on top last
    std::wstring title_;
};

} // namespace vantora::win32
