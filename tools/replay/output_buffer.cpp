// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/output_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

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

void OutputBuffer::flush()
{
    if (out_ == nullptr) {
        return;
    }
    if (size_ > 0 && !failed_) {
        errno = 0;
        out_->write(data_.get(), static_cast<std::streamsize>(size_));
    }
    size_ = 0;
    if (!failed_) {
        out_->flush();
        if (out_->fail()) {
            failed_ = true;
            failure_ = errno;
        }
    }
}

} // namespace vantora::replay
