// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace vantora::script {

// The right to read, rewrite and write one journal, held by one program at a time: a lock on a file of its own beside
// the journal (its name and ".lock"), so that it holds however the journal itself is replaced, renamed or cut. The
// system lets go of the lock when its program ends in whatever way, so that a killed program leaves nothing behind that
// blocks the next start; the lock's file goes when its holder lets go. A folder where the lock's file cannot be made
// (read-only, a file system without locks) gives a lock that holds nothing and does not stop play.
class JournalLock
{
public:
    JournalLock() = default;
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;
    JournalLock(JournalLock&& other) noexcept;
    JournalLock& operator=(JournalLock&& other) noexcept;
    ~JournalLock() { release(); }

    // Takes the lock of the journal at `journal`. False only when another holder has it, in this program or another.
    bool take(const std::filesystem::path& journal);
    // Lets go of it, if it is held.
    void release();
    // Whether this lock holds its journal: false before take(), and when the lock's file could not be made.
    bool held() const;
    // Whether its file still stands where it was taken, so that a second program cannot take a lock of its own (a
    // folder removed under the program takes the lock's file with it).
    bool intact() const;

    // Whether a lock of this program holds the journal at `journal`.
    static bool heldHere(const std::filesystem::path& journal);

private:
#ifdef _WIN32
    void* handle_ = nullptr; // a HANDLE, without the system's header here
#else
    int descriptor_ = -1;
#endif
    std::filesystem::path file_;
};

} // namespace vantora::script
