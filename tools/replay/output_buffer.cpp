#include "output_buffer.h"

#include <array>
#include <charconv>
#include <ostream>

namespace vantora::replay {

namespace {

// The texts of 0 to 99: most numbers of a record are pockets and small counts.
constexpr std::array<char, 200> SmallNumbers = [] {
    std::array<char, 200> digits{};
    for (int i = 0; i < 100; ++i) {
        digits[2 * i] = static_cast<char>('0' + i / 10);
        digits[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return digits;
}();

} // namespace

void appendNumber(std::string& out, std::int64_t value)
{
    if (value >= 0 && value < 100) {
        const auto i = static_cast<std::size_t>(value);
        if (value < 10) {
            out += SmallNumbers[2 * i + 1];
        } else {
            out.append(&SmallNumbers[2 * i], 2);
        }
        return;
    }
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, end);
}

OutputBuffer::OutputBuffer(std::ostream& out) : out_(out)
{
    text_.reserve(2 * BlockSize);
}

OutputBuffer::~OutputBuffer()
{
    flush();
}

void OutputBuffer::appendNumber(std::int64_t value)
{
    replay::appendNumber(text_, value);
}

void OutputBuffer::flush()
{
    if (!text_.empty()) {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }
    out_.flush();
}

} // namespace vantora::replay
