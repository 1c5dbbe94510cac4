// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/coup.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace vantora::replay {

// The most that putNumber writes: the digits of any 64-bit integer and a sign.
inline constexpr std::size_t NumberRoom = 20;

// Writes the decimal text of the value at `out` and returns the end; needs NumberRoom bytes of room.
inline char* putNumber(char* out, std::int64_t value)
{
    if (value >= 0 && value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    if (value >= 10 && value < 100) {
        out[0] = static_cast<char>('0' + value / 10);
        out[1] = static_cast<char>('0' + value % 10);
        return out + 2;
    }
    return std::to_chars(out, out + NumberRoom, value).ptr;
}

inline char* put(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The most that putNumberList writes: two digits and a separator for each number.
inline constexpr std::size_t NumberListRoom = std::size_t{3} * NumberCount;

// Writes the numbers 0 to 36 that `holds` accepts, in order, with `separator` between them, and returns the end;
// needs NumberListRoom bytes of room.
template <typename Holds>
char* putNumberList(char* out, char separator, Holds holds)
{
    const char* first = out;
    for (Coup n = 0; n < NumberCount; ++n) {
        if (holds(n)) {
            if (out != first) {
                *out++ = separator;
            }
            out = putNumber(out, n);
        }
    }
    return out;
}

// Appends the decimal text of the value.
void appendNumber(std::string& out, std::int64_t value);

// Collects report text in memory and hands it to the stream in large blocks, so that a million records do not
// cost a million stream calls; or, without a stream, only collects it, growing as needed. A writer asks for room,
// writes into it without further checks, and commits the end. Not responsible for the format of what it holds.
class OutputBuffer
{
public:
    explicit OutputBuffer(std::ostream& out);
    OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer();

    // At least `bytes` of room after the text; valid until commit.
    char* room(std::size_t bytes)
    {
        if (capacity_ - size_ < bytes) {
            makeRoom(bytes);
        }
        return data_.get() + size_;
    }
    void commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

    void append(std::string_view text) { commit(put(room(text.size()), text)); }
    void append(char c) { commit(put(room(1), {&c, 1})); }
    void appendNumber(std::int64_t value) { commit(putNumber(room(NumberRoom), value)); }

    // Writes the text out once a block has gathered.
    void flushIfFull()
    {
        if (size_ >= BlockSize && out_ != nullptr) {
            flush();
        }
    }
    // Writes the text out and flushes the stream; without a stream it does nothing. On Windows a stream into a pipe
    // that nobody reads any more ends the program with ClosedPipeStatus, as SIGPIPE does on Linux.
    void flush();
    static constexpr int ClosedPipeStatus = 141;

    // Whether writing to the stream failed; then `failure` is the reason (an errno value, or 0 when unknown), and
    // what is written from then on is dropped.
    bool failed() const { return failed_; }
    int failure() const { return failure_; }

    // Without a stream: the text so far, and forgetting it.
    std::string_view text() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }

private:
    static constexpr std::size_t BlockSize = 1 << 16;

    void makeRoom(std::size_t bytes);

    std::ostream* out_ = nullptr;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool failed_ = false;
    int failure_ = 0;
};

} // namespace vantora::replay
