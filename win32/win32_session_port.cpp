// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/win32_session_port.h"

#include "engine/session.h"
#include "win32/application_title.h"
#include "win32/main_window.h"
#include "win32/text.h"

namespace vantora::win32 {

namespace {

std::vector<std::string> fieldTextsOf(Dialog dialog, const DialogFields& fields)
{
    std::vector<std::string> texts;
    for (const DialogField field : fieldsOf(dialog)) {
        texts.push_back(fields.*field);
    }
    return texts;
}

// Types what the dialog's fields hold into the engine's, as the user typed it.
void storeFields(const SessionDialog& shown, Dialog dialog, Session& session)
{
    const std::vector<std::string> texts = shown.fieldTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        session.typeField(dialog, i, texts[i]);
    }
}

} // namespace

void Win32SessionPort::attach(MainWindow& window)
{
    window_ = &window;
    title_ = win32::applicationTitle();
    for (const Dialog dialog : AllDialogs) {
        dialogs_[static_cast<std::size_t>(dialog)] = std::make_unique<SessionDialog>(dialog, window.owner());
    }
}

SessionDialog& Win32SessionPort::dialog(Dialog dialog) const
{
    return *dialogs_[static_cast<std::size_t>(dialog)];
}

DialogButton Win32SessionPort::openDialog(Dialog dialog, Session& session)
{
    // Answered already before the program ended: given again as it was, and in the journal already.
    if (const auto button = window_->runner().givenBefore(dialog)) {
        return *button;
    }
    window_->dialogOpens();
    SessionDialog& shown = this->dialog(dialog);
    // The main window shows how far the running command has come while the dialog waits.
    window_->render();
    shown.setFieldTexts(fieldTextsOf(dialog, session.state.Fields));
    bool closed = false;
    DialogButton closedBy = DialogButton::CloseBox;
    shown.onPress([&](DialogButton button) {
        storeFields(shown, dialog, session);
        window_->notePress(dialog, session.state.Fields, button);
        if (session.press(dialog, button)) {
            closedBy = button;
            closed = true;
        } else {
            shown.setFieldTexts(fieldTextsOf(dialog, session.state.Fields));
        }
    });

    // While it is open, the window beneath it takes no input; the main window beneath every dialog is disabled
    // already when a dialog opens over another.
    const HWND beneath = open_.empty() ? window_->window() : open_.back();
    EnableWindow(beneath, FALSE);
    open_.push_back(shown.window());
    shown.place(window_->dpi(), window_->workArea());
    shown.show();

    MSG message;
    bool quit = false;
    while (!closed) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            quit = got == 0;
            break;
        }
        if (!IsDialogMessageW(shown.window(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    shown.onPress({});
    open_.pop_back();
    // Enabled before the dialog hides, so that the activation goes back to it.
    EnableWindow(beneath, TRUE);
    shown.hide();
    if (IsWindow(beneath)) {
        SetActiveWindow(beneath);
    }
    if (quit) {
        // The loop that waits for the end goes on after the dialog.
        PostQuitMessage(static_cast<int>(message.wParam));
    }
    return closedBy;
}

void Win32SessionPort::showError(std::string_view message)
{
    // What ran before the failure stays done, and the main window shows it while the message waits.
    window_->render();
    const HWND owner = open_.empty() ? window_->window() : open_.back();
    MessageBoxW(owner, toWide(message).c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
    window_->keepTopmost();
}

void Win32SessionPort::focusInput()
{
    window_->focusInput();
}

void Win32SessionPort::selectInput()
{
    window_->selectInput();
}

} // namespace vantora::win32
