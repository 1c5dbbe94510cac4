// SPDX-License-Identifier: GPL-3.0-or-later
// The program start on Windows: the engine's session, the Windows side of its port and the main window with its
// dialogs, wired together here and nowhere else.

#include "engine/session.h"
#include "win32/main_window.h"
#include "win32/win32_session_port.h"

#include <commctrl.h>
#include <windows.h>

int main()
{
    // The buttons, check boxes and fields of the system's current look.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    vantora::win32::Win32SessionPort port;
    vantora::Session session(port);
    vantora::win32::MainWindow window(session);
    port.attach(window);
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
