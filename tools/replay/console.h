// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace vantora::replay {

// What a run does for a user at a terminal, set by the program's start and read by the run: Ctrl-C, which only
// asks the run to stop, so that it ends between two blocks of items with every report whole; and whether a progress
// line is shown on standard error.
namespace console {

// Makes Ctrl-C ask for the run to stop; a second Ctrl-C ends the program at once, as usual.
void catchInterruption();
// What the handler of Ctrl-C does; safe in a signal handler.
void requestInterruption() noexcept;
bool interruptionRequested() noexcept;
// Runs `start`, which starts threads: they leave Ctrl-C to the calling thread, which reads the input, so that Ctrl-C
// ends a read that waits there.
void startHelpers(const std::function<void()>& start);
void clearInterruption() noexcept;

// A progress line is shown on standard error once a run has taken `after`.
void showProgress(bool shown, std::chrono::milliseconds after = std::chrono::seconds(1));
bool progressShown();
std::chrono::milliseconds progressAfter();

} // namespace console

} // namespace vantora::replay
