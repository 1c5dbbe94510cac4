// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_port.h"

#include <QString>

#include <array>

namespace vantora::ui {

class MainWindow;
class SessionDialog;

// The window program's side of the engine's port: shows the seven dialogs modally with exec(), hands every button
// the user presses to Session::press() and closes the dialog when that says so, shows the error message box and
// moves the focus into the main window's input. The dialogs belong to the main window; they are created once when
// the port is attached to it and are only shown and hidden afterwards.
class QtSessionPort : public SessionPort
{
public:
    QtSessionPort() = default;

    // Creates the dialogs as windows of the main window; call once, before the main window is shown.
    void attach(MainWindow& window);

    SessionDialog& dialog(Dialog dialog) const;
    const QString& applicationTitle() const { return title_; }

    DialogButton openDialog(Dialog dialog, Session& session) override;
    void showError(std::string_view message) override;
    void focusInput() override;
    void selectInput() override;

private:
    MainWindow* window_ = nullptr;
    std::array<SessionDialog*, std::size(AllDialogs)> dialogs_{};
    QString title_;
};

} // namespace vantora::ui
