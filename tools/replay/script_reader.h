// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vantora::replay {

// One thing a script asks for: a coup to type, or a command line.
struct ScriptItem
{
    enum class Kind { Coup, Command, End };
    Kind kind = Kind::End;
    std::size_t line = 0;  // from 1
    std::string_view text; // the coup's piece or the whole command line; valid until the next call
};

// Reads a session script as it streams in, one piece at a time: a permanence of any length, or one line of a
// million coups, is never held whole. It removes a leading byte-order mark and the line ends (LF or CRLF), skips
// empty and comment lines, hands out a line that starts with ":" whole as a command, and cuts every other line into
// coups at commas, semicolons, square brackets, blanks and tabs. It does not know what a command means.
class ScriptReader
{
public:
    explicit ScriptReader(std::istream& in);

    // Called before the reader waits for more input, so that what has been reported so far can be seen first.
    void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

    ScriptItem next();

private:
    enum class Mode { LineStart, Coups, Comment };

    int get();
    int peek();
    bool refill();
    // Reads one character and folds CRLF into LF.
    int getFolded();

    std::istream& in_;
    std::function<void()> beforeWait_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool atEof_ = false;
    bool started_ = false;

    Mode mode_ = Mode::LineStart;
    bool lineHasText_ = false; // a character other than blank or tab has been seen on this coup line
    std::size_t line_ = 1;
    std::string text_;
};

} // namespace vantora::replay
