// SPDX-License-Identifier: GPL-3.0-or-later
// The program start on Windows: the engine's session, the Windows side of its port and the main window with its
// dialogs, wired together here and nowhere else.
//   vantora [--no-journal] [--resume [FILE]]

#include "engine/session.h"
#include "script/window_controller.h"
#include "win32/application_title.h"
#include "win32/journal_folder.h"
#include "win32/main_window.h"
#include "win32/text.h"
#include "win32/win32_session_port.h"

#include <commctrl.h>
#include <shellapi.h>
#include <string>
#include <variant>
#include <vector>
#include <windows.h>

namespace {

// The program's arguments after its name, in UTF-8.
std::vector<std::string> arguments()
{
    std::vector<std::string> read;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        read.push_back(vantora::win32::toUtf8(arguments[i]));
    }
    LocalFree(arguments);
    return read;
}

} // namespace

int main()
{
    const auto read = vantora::script::WindowController::readArguments(arguments(), VANTORA_VERSION);
    if (const auto* refused = std::get_if<vantora::script::Reply>(&read)) {
        const vantora::script::Step& refusal = refused->steps.front();
        MessageBoxW(nullptr, vantora::win32::toWide(refusal.text).c_str(), vantora::win32::applicationTitle().c_str(),
                    MB_OK | (refusal.exitCode == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
        return refusal.exitCode;
    }
    // The buttons, check boxes and fields of the system's current look.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    vantora::win32::Win32SessionPort port;
    vantora::Session session(port);
    vantora::win32::MainWindow window(session);
    port.attach(window);

    const vantora::script::Reply started = window.controller().start(std::get<vantora::script::Options>(read),
                                                                     vantora::win32::journalFolder(), VANTORA_VERSION);
    for (const vantora::script::Step& step : started.steps) {
        if (step.kind == vantora::script::Step::Kind::Refuse) {
            window.showWarning(step.text);
            return step.exitCode;
        }
        window.carryOut(vantora::script::Reply{{step}});
    }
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
