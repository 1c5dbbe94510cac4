// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/win32_session_port.h"

#include "engine/session.h"
#include "win32/application_title.h"
#include "win32/main_window.h"
#include "win32/text.h"

#include <algorithm>

namespace vantora::win32 {

// Ties the script's controller to the native dialogs in both directions. A button press goes to
// the controller with the field texts read at that moment, and the steps that result come back
// through carryOut, which keeps open_ as a stack of the dialogs on screen. waitWhileOpen watches
// that stack, so a CloseDialog step carried out during message dispatch is what ends its loop.
// attach must run before anything else here, because the other methods dereference window_ or the
// dialogs it creates.
void Win32SessionPort::attach(MainWindow& window)
{
    window_ = &window;
    window.attachPort(*this);
    title_ = win32::applicationTitle();
    for (const Dialog dialog : AllDialogs) {
        auto shown = std::make_unique<SessionDialog>(dialog, window.owner());
        // The reference to the dialog stays good after the move below, which hands over the
        // pointer and leaves the object where it is.
        shown->onPress([this, dialog, &made = *shown](DialogButton button) {
            window_->carryOut(window_->controller().press(dialog, button, made.fieldTexts()));
        });
        dialogs_[static_cast<std::size_t>(dialog)] = std::move(shown);
    }
}

SessionDialog& Win32SessionPort::dialog(Dialog dialog) const
{
    return *dialogs_[static_cast<std::size_t>(dialog)];
}

DialogButton Win32SessionPort::openDialog(Dialog dialog, Session& session)
{
    return window_->controller().openDialog(dialog, session);
}

void Win32SessionPort::showError(std::string_view message)
{
    window_->controller().showError(message);
}

void Win32SessionPort::focusInput()
{
    window_->controller().focusInput();
}

void Win32SessionPort::selectInput()
{
    window_->controller().selectInput();
}

void Win32SessionPort::carryOut(const script::Step& step)
{
    using Kind = script::Step::Kind;
    // Looked up for every kind of step, so step.dialog must name a created dialog even where the
    // case doesn't use it.
    SessionDialog& shown = dialog(step.dialog);
    switch (step.kind) {
    case Kind::OpenDialog: {
        // While it is open, the window beneath it takes no input; the main window beneath every dialog is disabled
        // already when a dialog opens over another.
        EnableWindow(open_.empty() ? window_->window() : open_.back(), FALSE);
        // Pushed only after the disabling above, which needs the previous top: with A open and B
        // opening, A is disabled and open_ becomes {A, B}.
        open_.push_back(shown.window());
        shown.setFieldTexts(step.texts);
        shown.place(window_->dpi(), window_->workArea());
        shown.show(shown.control(step.control));
        break;
    }
    case Kind::ShowFields:
        shown.setFieldTexts(step.texts);
        break;
    case Kind::CloseDialog: {
        const auto found = std::find(open_.begin(), open_.end(), shown.window());
        // Closing a dialog that isn't open changes nothing, so no window is enabled out of turn.
        if (found == open_.end()) {
            break;
        }
        open_.erase(found);
        const HWND beneath = open_.empty() ? window_->window() : open_.back();
        // Enabled before the dialog hides, so that the activation goes back to it.
        EnableWindow(beneath, TRUE);
        shown.hide();
        if (IsWindow(beneath)) {
            SetActiveWindow(beneath);
        }
        break;
    }
    case Kind::Focus:
        // The control is matched by its description, so dialogs that don't have it return null and
        // are skipped.
        for (const auto& each : dialogs_) {
            if (HWND control = each->control(step.control)) {
                SendMessageW(each->window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
            }
        }
        break;
    case Kind::ShowError: {
        const HWND owner = open_.empty() ? window_->window() : open_.back();
        MessageBoxW(owner, toWide(step.text).c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
        window_->keepTopmost();
        break;
    }
    default:
        break;
    }
}

void Win32SessionPort::waitWhileOpen(Dialog dialog)
{
    const HWND shown = this->dialog(dialog).window();
    const auto isOpen = [this, shown] { return std::find(open_.begin(), open_.end(), shown) != open_.end(); };
    MSG message;
    bool quit = false;
    while (isOpen()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            quit = got == 0;
            break;
        }
        // The topmost dialog gets the keyboard handling, which may be one opened over the awaited
        // one. A message it processes is already dispatched and must not be dispatched again.
        if (!IsDialogMessageW(open_.back(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // GetMessageW has taken WM_QUIT off the queue, so it is posted again with its exit code; a
    // failure (-1) just leaves the loop.
    if (quit) {
        // The loop that waits for the end goes on after the dialog.
        PostQuitMessage(static_cast<int>(message.wParam));
    }
}

} // namespace vantora::win32
