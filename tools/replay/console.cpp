// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/console.h"

#include <atomic>
#include <csignal>

#ifndef _WIN32
#include <pthread.h>
#endif

namespace vantora::replay::console {

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

bool progress = false;
std::chrono::milliseconds progressDelay{1000};

extern "C" void onInterrupt(int /*signal*/)
{
    requestInterruption();
}

} // namespace

void catchInterruption()
{
#ifdef _WIN32
    // The handler is set back to the default before it runs, so a second Ctrl-C ends the program.
    std::signal(SIGINT, onInterrupt);
#else
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // Once: a second Ctrl-C ends the program at once.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
#endif
}

void requestInterruption() noexcept
{
    interrupted.store(true, std::memory_order_relaxed);
}

bool interruptionRequested() noexcept
{
    return interrupted.load(std::memory_order_relaxed);
}

void startHelpers(const std::function<void()>& start)
{
#ifdef _WIN32
    // Windows calls the handler on a thread of its own and ends no wait.
    start();
#else
    // A new thread takes the signal mask of the thread that starts it.
    sigset_t deaf;
    sigset_t before;
    sigemptyset(&deaf);
    sigaddset(&deaf, SIGINT);
    pthread_sigmask(SIG_BLOCK, &deaf, &before);
    start();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
#endif
}

void clearInterruption() noexcept
{
    interrupted.store(false, std::memory_order_relaxed);
}

void showProgress(bool shown, std::chrono::milliseconds after)
{
    progress = shown;
    progressDelay = after;
}

bool progressShown()
{
    return progress;
}

std::chrono::milliseconds progressAfter()
{
    return progressDelay;
}

} // namespace vantora::replay::console
