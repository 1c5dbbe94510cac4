#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vantora::replay {

// Collects report text in memory and hands it to the stream in large blocks, so that a million records do not
// cost a million stream calls. Not responsible for the format of what it holds.
class OutputBuffer
{
public:
    explicit OutputBuffer(std::ostream& out);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer();

    // The text being built; append to it directly.
    std::string& text() { return text_; }

    void append(std::string_view s) { text_.append(s); }
    void append(char c) { text_.push_back(c); }
    void appendNumber(std::int64_t value);

    // Writes the text out once enough has gathered.
    void flushIfFull()
    {
        if (text_.size() >= BlockSize) {
            flush();
        }
    }
    void flush();

private:
    static constexpr std::size_t BlockSize = 1 << 16;
    std::ostream& out_;
    std::string text_;
};

// Appends the decimal text of the value.
void appendNumber(std::string& out, std::int64_t value);

} // namespace vantora::replay
