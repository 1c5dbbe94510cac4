// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/input_file.h"

#include "tools/replay/console.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace vantora::replay {

namespace {

// Feeds a std::istream from a raw descriptor, one buffer at a time. open() or attach() must set
// the descriptor first; underflow() then refills the buffer once the stream has used it up and
// adds each read to a running total. End of file, Ctrl-C and a failed read all reach the stream as
// the same eof, so a caller tells them apart by cut() and failed().
constexpr std::size_t BufferSize = std::size_t{1} << 16;

long long readSome(int descriptor, char* into, std::size_t bytes)
{
#ifdef _WIN32
    return _read(descriptor, into, static_cast<unsigned>(bytes));
#else
    return ::read(descriptor, into, bytes);
#endif
}

} // namespace

InputFile::~InputFile()
{
    if (owned_ && descriptor_ >= 0) {
#ifdef _WIN32
        _close(descriptor_);
#else
        ::close(descriptor_);
#endif
    }
}

bool InputFile::open(const std::string& path)
{
    for (;;) {
#ifdef _WIN32
        descriptor_ = _open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
        descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
        if (descriptor_ >= 0) {
            owned_ = true;
            return true;
        }
        // Only an open broken off by a signal is tried again; any other failure leaves errno for
        // the caller.
        if (errno != EINTR) {
            return false;
        }
        if (console::interruptionRequested()) {
            cut_ = true;
            return false;
        }
    }
}

void InputFile::attach(int descriptor)
{
    descriptor_ = descriptor;
    owned_ = false;
}

InputFile::int_type InputFile::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // Allocates at the first call only: later the size is unchanged, so the pointers given to
    // setg() stay valid.
    buffer_.resize(BufferSize);
    while (!cut_ && !failed_ && descriptor_ >= 0) {
        if (console::interruptionRequested()) {
            cut_ = true;
            break;
        }
        const long long got = readSome(descriptor_, buffer_.data(), buffer_.size());
        if (got > 0) {
            // position() takes the unread rest off this total: after reads of 65536 and 100 bytes
            // with 40 of the latter used, 65636 - 60 = 65576.
            read_ += static_cast<std::uintmax_t>(got);
            setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
            return traits_type::to_int_type(*gptr());
        }
        if (got == 0) {
            break;
        }
        // A signal came while the read waited: Ctrl-C, looked at above, or another one, after which it reads on.
        failed_ = errno != EINTR;
    }
    return traits_type::eof();
}

std::streamsize InputFile::showmanyc()
{
    // What is waiting to be read without a wait: the rest of a file, or what a pipe holds.
#ifdef _WIN32
    struct _stat64 status = {};
    if (_fstat64(descriptor_, &status) == 0 && (status.st_mode & _S_IFREG) != 0) {
        const long long at = _telli64(descriptor_);
        return at >= 0 && status.st_size > at ? static_cast<std::streamsize>(status.st_size - at) : 0;
    }
    // Zero means that nothing is known to be waiting, not that the input has ended.
    return 0;
#else
    int waiting = 0;
    return ioctl(descriptor_, FIONREAD, &waiting) == 0 && waiting > 0 ? waiting : 0;
#endif
}

} // namespace vantora::replay
