// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/journal_lock.h"

#include <set>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantora::script {

namespace {

std::filesystem::path lockFileOf(const std::filesystem::path& journal)
{
    std::filesystem::path file = journal;
    file += ".lock";
    return file;
}

// The lock files this program holds, by their absolute names. Never destroyed: locks held to the program's end let
// go of their files after the other statics have gone.
std::set<std::filesystem::path>& heldFiles()
{
    static auto* files = new std::set<std::filesystem::path>; // NOLINT(cppcoreguidelines-owning-memory)
    return *files;
}

std::filesystem::path absoluteOf(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return error ? file.lexically_normal() : absolute.lexically_normal();
}

} // namespace

bool JournalLock::heldHere(const std::filesystem::path& journal)
{
    return heldFiles().contains(absoluteOf(lockFileOf(journal)));
}

JournalLock::JournalLock(JournalLock&& other) noexcept
#ifdef _WIN32
    : handle_(std::exchange(other.handle_, nullptr)),
#else
    : descriptor_(std::exchange(other.descriptor_, -1)),
#endif
      file_(std::move(other.file_))
{}

JournalLock& JournalLock::operator=(JournalLock&& other) noexcept
{
    if (this != &other) {
        release();
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, nullptr);
#else
        descriptor_ = std::exchange(other.descriptor_, -1);
#endif
        file_ = std::move(other.file_);
    }
    return *this;
}

#ifdef _WIN32

bool JournalLock::held() const
{
    return handle_ != nullptr;
}

bool JournalLock::take(const std::filesystem::path& journal)
{
    release();
    file_ = absoluteOf(lockFileOf(journal));
    // Shared with nobody: a second opening fails while this one stands, in this program or another. The system
    // removes the file with the last handle, also that of a killed program; until then a new opening is refused for a
    // moment, which a few tries wait out.
    for (int attempt = 0; attempt < 20; ++attempt) {
        HANDLE handle = CreateFileW(file_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            handle_ = handle;
            heldFiles().insert(file_);
            return true;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
            return false;
        }
        if (error != ERROR_ACCESS_DENIED) {
            break;
        }
        Sleep(5);
    }
    return true; // no lock to be had here: play goes on
}

void JournalLock::release()
{
    if (handle_ != nullptr) {
        heldFiles().erase(file_);
        CloseHandle(handle_);
        handle_ = nullptr;
    }
}

bool JournalLock::intact() const
{
    return true; // shared with nobody, its file cannot be removed while it is held
}

#else

bool JournalLock::held() const
{
    return descriptor_ >= 0;
}

bool JournalLock::take(const std::filesystem::path& journal)
{
    release();
    file_ = absoluteOf(lockFileOf(journal));
    // A holder removes the file as it lets go; one who opened it just before that holds a lock on a file no longer
    // there, and tries again with the file that now stands at the name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int descriptor = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666); // NOLINT(*-vararg)
        if (descriptor < 0) {
            return true; // no lock to be had here: play goes on
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const bool taken = errno == EWOULDBLOCK;
            ::close(descriptor);
            return !taken;
        }
        struct stat opened
        {};
        struct stat named
        {};
        if (::fstat(descriptor, &opened) == 0 && ::stat(file_.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            descriptor_ = descriptor;
            heldFiles().insert(file_);
            return true;
        }
        ::close(descriptor);
    }
    return true; // a file system whose files do not stay put holds no lock
}

void JournalLock::release()
{
    if (descriptor_ >= 0) {
        heldFiles().erase(file_);
        ::unlink(file_.c_str());
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

bool JournalLock::intact() const
{
    struct stat opened
    {};
    struct stat named
    {};
    return descriptor_ < 0 || (::fstat(descriptor_, &opened) == 0 && ::stat(file_.c_str(), &named) == 0 &&
                               opened.st_dev == named.st_dev && opened.st_ino == named.st_ino);
}

#endif

} // namespace vantora::script
