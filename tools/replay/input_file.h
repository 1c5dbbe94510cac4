// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <streambuf>
#include <string>
#include <vector>

namespace vantora::replay {

// A file or standard input as a run reads it, straight from its descriptor: it ends as if the file ended once Ctrl-C
// has asked the run to stop, between two reads and, on POSIX, while a read waits (a FIFO, a terminal, a pipe), so
// that the first Ctrl-C ends a run wherever it reads. Not for writing, nor for seeking but to tell how far it read.
class InputFile : public std::streambuf
{
public:
    InputFile() = default;
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens the file; false, with errno set, when it cannot be, and when Ctrl-C came while its opening waited (a
    // FIFO that no one writes), which cut() then tells.
    bool open(const std::string& path);
    // Reads the descriptor given, which stays open.
    void attach(int descriptor);

    // Ctrl-C ended the input before its end.
    bool cut() const { return cut_; }
    // A read failed before the end.
    bool failed() const { return failed_; }
    // The bytes handed out so far.
    std::uintmax_t position() const { return read_ - static_cast<std::uintmax_t>(egptr() - gptr()); }

protected:
    int_type underflow() override;
    std::streamsize showmanyc() override;

private:
    int descriptor_ = -1;
    bool owned_ = false;
    bool cut_ = false;
    bool failed_ = false;
    std::uintmax_t read_ = 0;
    std::vector<char> buffer_;
};

} // namespace vantora::replay
