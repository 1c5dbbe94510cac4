// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window's figures, each on a line of its own, as vantora-ui-bench gives them for the Qt window:
//   - Enter to displays updated: one coup typed and confirmed with Enter through the window's own message handling,
//     the cycle, and the main window repainted, over 1,000 coups with every game on (median and 99th percentile);
//   - with --startup: from the start of main() to the main window with its seven dialogs built, shown and painted,
//     in this fresh process.

#include "engine/session.h"
#include "win32/main_window.h"
#include "win32/win32_session_port.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using namespace vantora;
using Clock = std::chrono::steady_clock;

// The real port with every dialog built, but a player who answers at once: confirms "Fiktiver Verlust" and closes
// every other dialog, so that nothing waits in a modal loop.
class PromptPlayer : public win32::Win32SessionPort
{
public:
    DialogButton openDialog(Dialog dialog, Session& session) override
    {
        if (dialog == Dialog::FiktiverVerlust && session.press(dialog, DialogButton::Ok)) {
            return DialogButton::Ok;
        }
        return DialogButton::CloseBox;
    }
};

struct Program
{
    PromptPlayer port;
    Session session{port};
    win32::MainWindow window{session};

    Program() { port.attach(window); }

    void show()
    {
        window.show();
        RedrawWindow(window.window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    void pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!window.takeMessage(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
};

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

void enterToRepaint()
{
    Program program;
    program.show();
    program.pump();
    program.session.startSession();
    program.session.setGames({true, true, true});
    program.window.render();
    program.pump();
    HWND input = program.window.control("inputBox");

    std::mt19937 wheel(20261215);
    std::uniform_int_distribution<int> pocket(0, 36);
    std::vector<double> times;
    for (int i = 0; i < 1100; ++i) {
        SetWindowTextW(input, std::to_wstring(pocket(wheel)).c_str());
        const auto start = Clock::now();
        PostMessageW(input, WM_KEYDOWN, VK_RETURN, 1);
        program.pump();
        // The repaint of what changed, as the message loop does it next.
        RedrawWindow(program.window.window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const auto end = Clock::now();
        if (i >= 100) {
            times.push_back(microseconds(end - start));
        }
    }
    std::printf("enter_to_repaint_median_us %.1f\n", percentile(times, 0.5));
    std::printf("enter_to_repaint_p99_us %.1f\n", percentile(times, 0.99));
}

} // namespace

int main(int argc, char* argv[])
{
    const auto started = Clock::now();
    if (argc == 2 && std::strcmp(argv[1], "--startup") == 0) {
        Program program;
        program.show();
        std::printf("startup_main_window_us %.0f\n", microseconds(Clock::now() - started));
        return 0;
    }
    enterToRepaint();
    return 0;
}
