// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/script/disk_sync.h"

#ifndef _WIN32
#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

// Linked into the test program, it is found before the C library's.
extern "C" int fdatasync(int descriptor) noexcept
{
    using vantora::script::DiskSync;
    ++DiskSync::calls;
    if (DiskSync::onCall) {
        DiskSync::onCall();
    }
    if (DiskSync::failures > 0) {
        --DiskSync::failures;
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fdatasync, descriptor));
}
#endif
