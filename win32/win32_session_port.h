// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_port.h"
#include "script/window_controller.h"
#include "win32/session_dialog.h"

#include <array>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace vantora::win32 {

class MainWindow;

// The Windows side of the engine's port: hands the engine's calls to the main window's controller, and carries out
// the controller's steps for the dialogs and the error box: shows a dialog over the window beneath it, which takes no
// input meanwhile, with its field texts and its focus, shows the texts again, hides it, and runs a message loop of
// its own while it is open; shows the system's error message box captioned with the application's title. The dialogs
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

    // A step of the controller's for a dialog or the error box.
    void carryOut(const script::Step& step);
    // Runs a message loop until the dialog has been hidden.
    void waitWhileOpen(Dialog dialog);

private:
    MainWindow* window_ = nullptr;
    std::array<std::unique_ptr<SessionDialog>, std::size(AllDialogs)> dialogs_{};
    std::vector<HWND> open_; // the dialogs open now, the one on top last
    std::wstring title_;
};

} // namespace vantora::win32
