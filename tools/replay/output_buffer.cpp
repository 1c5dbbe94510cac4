// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/output_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>

#ifdef _WIN32
#include <io.h>
#include <iostream>
#include <windows.h>
#endif

namespace vantora::replay {

void appendNumber(std::string& out, std::int64_t value)
{
    char digits[NumberRoom];
    out.append(digits, putNumber(digits, value));
}

OutputBuffer::OutputBuffer(std::ostream& out)
    : out_(&out), data_(std::make_unique_for_overwrite<char[]>(4 * BlockSize)), capacity_(4 * BlockSize)
{}

OutputBuffer::OutputBuffer() : data_(std::make_unique_for_overwrite<char[]>(BlockSize)), capacity_(BlockSize) {}

OutputBuffer::~OutputBuffer()
{
    flush();
}

void OutputBuffer::makeRoom(std::size_t bytes)
{
    if (out_ != nullptr) {
        flush();
        if (capacity_ >= bytes) {
            return;
        }
    }
    // Without a stream the text grows; with one, a single record is larger than the buffer: a very long text.
    const std::size_t capacity = std::max(2 * capacity_, size_ + bytes);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

namespace {

// Whether writing to the stream failed because it is a pipe that nobody reads any more. Windows' C library calls that
// EINVAL, an error that writing to a pipe has no other cause for; Windows' own error code is not kept for it.
bool readerGone([[maybe_unused]] const std::ostream* out)
{
#ifdef _WIN32
    const int descriptor = out == &std::cout ? 1 : out == &std::cerr ? 2 : -1;
    const auto handle = descriptor < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    return (errno == EPIPE || errno == EINVAL) && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) == FILE_TYPE_PIPE;
#else
    return false;
#endif
}

} // namespace

void OutputBuffer::flush()
{
    if (out_ == nullptr) {
        return;
    }
    errno = 0;
    if (size_ > 0 && !failed_) {
        out_->write(data_.get(), static_cast<std::streamsize>(size_));
    }
    size_ = 0;
    if (!failed_) {
        out_->flush();
        if (out_->fail()) {
            failed_ = true;
            failure_ = errno;
            // On Linux SIGPIPE has ended the program by now, quietly; on Windows it ends here, with the status that a
            // shell shows on Linux for that (128 + 13).
            if (readerGone(out_)) {
                std::_Exit(ClosedPipeStatus);
            }
        }
    }
}

} // namespace vantora::replay
