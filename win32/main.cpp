// SPDX-License-Identifier: GPL-3.0-or-later
// The program start on Windows: the engine's session, the Windows side of its port and the main window with its
// dialogs, wired together here and nowhere else.
//   vantora [--no-journal] [--resume [FILE]]

#include "engine/session.h"
#include "script/session_journal.h"
#include "win32/application_title.h"
#include "win32/journal_folder.h"
#include "win32/main_window.h"
#include "win32/win32_session_port.h"

#include <commctrl.h>
#include <filesystem>
#include <optional>
#include <shellapi.h>
#include <string>
#include <variant>
#include <vector>
#include <windows.h>

namespace {

struct Options
{
    bool journal = true;
    bool resume = false;
    std::optional<std::filesystem::path> file;
    bool valid = true;
};

Options readOptions()
{
    Options options;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument == L"--no-journal") {
            options.journal = false;
        } else if (argument == L"--resume") {
            options.resume = true;
        } else if (options.resume && !options.file && !argument.starts_with(L"-")) {
            options.file = std::filesystem::path(argument);
        } else {
            options.valid = false;
        }
    }
    LocalFree(arguments);
    return options;
}

} // namespace

int main()
{
    const Options options = readOptions();
    if (!options.valid) {
        MessageBoxW(nullptr, L"vantora [--no-journal] [--resume [DATEI]]", vantora::win32::applicationTitle().c_str(),
                    MB_OK | MB_ICONERROR);
        return 2;
    }
    // The buttons, check boxes and fields of the system's current look.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    vantora::win32::Win32SessionPort port;
    vantora::Session session(port);
    vantora::win32::MainWindow window(session);
    port.attach(window);

    // A resumed session goes on in its own journal; a journal that does not replay is left as it is.
    const std::filesystem::path folder = vantora::win32::journalFolder();
    std::optional<std::filesystem::path> resumed;
    std::optional<vantora::script::PendingCommand> pending;
    if (options.resume) {
        const auto outcome = vantora::script::resumeSession(folder, options.file, session, window.kept(), &pending);
        const auto* refusal = std::get_if<vantora::script::ResumeRefusal>(&outcome);
        if (refusal != nullptr && refusal->inUse) {
            // One window per journal: a second one would write its own commands between the first one's.
            window.showWarning(refusal->message());
            return 1;
        }
        if (refusal != nullptr) {
            window.showWarning(refusal->message());
        } else {
            resumed = std::get<std::filesystem::path>(outcome);
        }
    }
    vantora::script::SessionJournal journal;
    if (options.journal) {
        const bool opened = resumed ? journal.continueIn(*resumed) : journal.startNew(folder, VANTORA_VERSION);
        if (!opened && journal.inUse()) {
            // One window per journal: a second one would write its own commands between the first one's.
            window.showWarning(journal.failure());
            return 1;
        }
        if (!opened) {
            window.showWarning(journal.failure());
        }
        window.setJournal(&journal);
    }
    if (resumed && pending) {
        window.setPending(*std::move(pending));
    }
    window.render();
    window.show();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!window.takeMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
