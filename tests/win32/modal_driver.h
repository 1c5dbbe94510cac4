// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "win32/layout_builder.h"
#include "win32/text.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace vantora::win32::testing {

// Plays the user of the modal windows that open while a command runs: every modal window gets the next scripted
// answer from inside its own message loop, through a timer of the driver's own window that every message loop
// serves. A window without an answer is closed by its close box. The answers only act and record; the test asserts
// after the command has returned, since a failing check inside an answer would only leave the answer.
class ModalDriver
{
public:
    using Answer = std::function<void(HWND window)>;

    explicit ModalDriver(HWND mainWindow) : main_(mainWindow)
    {
        static const bool registered = [] {
            WNDCLASSW type{};
            type.lpfnWndProc = &ModalDriver::procedure;
            type.hInstance = GetModuleHandleW(nullptr);
            type.lpszClassName = L"VantoraTestDriver";
            return RegisterClassW(&type) != 0;
        }();
        static_cast<void>(registered);
        window_ = CreateWindowExW(0, L"VantoraTestDriver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;
    ~ModalDriver() { DestroyWindow(window_); }

    void then(Answer answer) { answers_.push_back(std::move(answer)); }

    // Runs what the user does in the main window, with the modal windows it opens answered; returns once all of it
    // has been handled.
    void run(const std::function<void()>& action)
    {
        SetTimer(window_, AnswerTimer, 10, nullptr);
        action();
        pump();
        KillTimer(window_, AnswerTimer);
    }

    // Handles what is waiting in the queue, as the program's message loop does.
    void pump(const std::function<bool(MSG&)>& take = {})
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                continue;
            }
            if (!take || !take(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }

    std::vector<std::string> shown; // the captions of the modal windows, in the order they were answered
    int unanswered = 0;             // windows that found no answer

private:
    static constexpr UINT_PTR AnswerTimer = 7;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* driver = reinterpret_cast<ModalDriver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_TIMER && wParam == AnswerTimer && driver != nullptr) {
            driver->answer();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // The modal window on top: the one visible window of the program that still takes input, the main window aside.
    HWND modal() const
    {
        struct Search
        {
            HWND main;
            HWND found = nullptr;
        } search{main_};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                if (window != s->main && IsWindowVisible(window) && IsWindowEnabled(window)) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    void answer()
    {
        HWND window = modal();
        if (window == nullptr) {
            return;
        }
        shown.push_back(toUtf8(windowText(window)));
        if (answers_.empty()) {
            ++unanswered;
            SendMessageW(window, WM_CLOSE, 0, 0);
            return;
        }
        Answer next = std::move(answers_.front());
        answers_.pop_front();
        next(window);
    }

    HWND main_;
    HWND window_ = nullptr;
    std::deque<Answer> answers_;
};

// What an answer does in a window: typing into a control replaces its text, a button is clicked.
inline void type(HWND control, std::string_view text)
{
    SetWindowTextW(control, toWide(text).c_str());
}

inline void click(HWND button)
{
    SendMessageW(button, BM_CLICK, 0, 0);
}

} // namespace vantora::win32::testing
