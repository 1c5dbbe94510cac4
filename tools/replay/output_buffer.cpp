// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_buffer.h"

#include <ostream>

namespace vantora::replay {

void appendNumber(std::string& out, std::int64_t value)
{
    char digits[NumberRoom];
    out.append(digits, putNumber(digits, value));
}

OutputBuffer::OutputBuffer(std::ostream& out)
    : out_(out), data_(std::make_unique_for_overwrite<char[]>(4 * BlockSize)), capacity_(4 * BlockSize)
{}

OutputBuffer::~OutputBuffer()
{
    flush();
}

void OutputBuffer::makeRoom(std::size_t bytes)
{
    flush();
    if (capacity_ < bytes) {
        // One record larger than the buffer: a very long piece of text.
        data_ = std::make_unique_for_overwrite<char[]>(bytes);
        capacity_ = bytes;
    }
}

void OutputBuffer::flush()
{
    if (size_ > 0) {
        out_.write(data_.get(), static_cast<std::streamsize>(size_));
        size_ = 0;
    }
    out_.flush();
}

} // namespace vantora::replay
