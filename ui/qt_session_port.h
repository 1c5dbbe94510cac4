// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_port.h"
#include "script/window_controller.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

namespace vantora::ui {

class MainWindow;
class SessionDialog;

// The window program's side of the engine's port: hands the engine's calls to the main window's controller, and
// carries out the controller's steps for the dialogs and the error box: shows a dialog modally with its field texts
// and its focus, shows the texts again, hides it, and waits in an event loop of its own while it is open. The
// dialogs belong to the main window; they are created once when the port is attached to it and are only shown and
// hidden afterwards.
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

    // A step of the controller's for a dialog or the error box.
    void carryOut(const script::Step& step);
    // Runs an event loop until the dialog has been hidden.
    void waitWhileOpen(Dialog dialog);

private:
    MainWindow* window_ = nullptr;
    std::array<SessionDialog*, std::size(AllDialogs)> dialogs_{};
    // The window that was active when each dialog opened, which has the activation back when it closes.
    std::array<QPointer<QWidget>, std::size(AllDialogs)> before_{};
    std::array<bool, std::size(AllDialogs)> waitedFor_{};
    QString title_;
};

} // namespace vantora::ui
