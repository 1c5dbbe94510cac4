// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace vantora::script {

// The hand-over of a file's data to the disk as this test program sees it: it stands in for the C library's
// fdatasync (on Linux), counts each call, lets a test look at the program at that moment and makes the next calls
// fail as a disk whose writes failed does (EIO). Everything else is handed to the system.
struct DiskSync
{
    static inline int calls = 0;
    static inline int failures = 0; // the next calls that fail
    static inline std::function<void()> onCall;

    // Forgets what a test set, when it ends.
    struct Watch
    {
        Watch() { reset(); }
        ~Watch() { reset(); }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
    };
    static void reset()
    {
        calls = 0;
        failures = 0;
        onCall = nullptr;
    }
};

} // namespace vantora::script
