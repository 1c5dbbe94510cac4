// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vantora::script {

// One thing a script asks for: a coup to type, or a command line.
struct ScriptItem
{
    enum class Kind : std::uint8_t { Coup, Command, End };
    Kind kind = Kind::End;
    std::size_t line = 0;  // from 1
    std::string_view text; // the coup's piece or the whole command line; valid until the next call
};

// Items read ahead with their texts, for several sessions to play. Holds a bounded number of items and bytes.
class ItemBlock
{
public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool full() const { return full(0); }
    // No item is a command line.
    bool onlyCoups() const { return commands_ == 0; }
    ScriptItem operator[](std::size_t i) const
    {
        // Every item's text lies within text_: add() and the reader's fill append it with the item.
        const Item& item = items_[i];
        return {item.kind, item.line, std::string_view(text_.data() + item.offset, item.size)};
    }

    void add(const ScriptItem& item)
    {
        items_.push_back({item.kind, static_cast<std::uint32_t>(text_.size()),
                          static_cast<std::uint32_t>(item.text.size()), item.line});
        text_.append(item.text);
        commands_ += item.kind == ScriptItem::Kind::Coup ? 0 : 1;
    }
    void clear()
    {
        items_.clear();
        text_.clear();
        commands_ = 0;
    }

private:
    friend class ScriptReader;

    static constexpr std::size_t MaxItems = 4096;
    static constexpr std::size_t MaxBytes = 1 << 16;

    struct Item
    {
        ScriptItem::Kind kind;
        std::uint32_t offset;
        std::uint32_t size;
        std::size_t line;
    };

    // Full once `pending` bytes more are added to the text.
    bool full(std::size_t pending) const { return items_.size() >= MaxItems || text_.size() + pending >= MaxBytes; }

    std::vector<Item> items_;
    std::string text_;
    std::size_t commands_ = 0; // items added that are not coups
};

// Reads a session script as it streams in, one piece at a time: a permanence of any length, or one line of a
// million coups, is never held whole. It removes a leading byte-order mark and the line ends (LF or CRLF), skips
// empty and comment lines, hands out a line that starts with ":" whole as a command, and cuts every other line into
// coups at commas, semicolons, square brackets, blanks and tabs. Of a piece or command line longer than MaxItemBytes
// it keeps that many bytes, more than an input of the window takes, so that a line of any length costs no more memory
// than that. It does not know what a command means.
class ScriptReader
{
public:
    static constexpr std::size_t MaxItemBytes = std::size_t{3} * 32768;

    explicit ScriptReader(std::istream& in);

    // Called before the reader waits for more input, so that what has been reported so far can be seen first.
    void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

    ScriptItem next();

    // Adds items to the block until it is full or the script ends; after the first item only as long as the input
    // has more waiting, and not even the first unless `waitForOne`. Only a fill that waits for one calls the
    // function set by setBeforeWait, so that one that reads ahead on another thread leaves the output alone; it
    // may still wait for the rest of an item that has begun.
    void fill(ItemBlock& block, bool waitForOne);
    // The script has ended: fill adds no more.
    bool atEnd() const { return ended_; }

private:
    enum class Mode { LineStart, Coups, Comment };

    int get();
    int peek();
    bool refill();
    // Reads one character and folds CRLF into LF.
    int getFolded();
    // Nothing is left in the buffer and nothing is known to be waiting: reading on could block.
    bool wouldWait() const;
    void keep(const char* text, std::size_t size);
    void skipByteOrderMark();
    // Adds to the block the coups that lie whole in the buffer from where reading stands, each followed by its
    // separator or line end there, until another kind of line, a comment or the buffer's end; false when there is
    // none. Their texts go into the block in one copy of the stretch of the buffer that holds them.
    bool takeCoupsInPlace(ItemBlock& block);

    std::istream& in_;
    std::function<void()> beforeWait_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool atEof_ = false;
    bool announceWaits_ = true;
    bool started_ = false;
    bool ended_ = false;

    Mode mode_ = Mode::LineStart;
    bool lineHasText_ = false; // a character other than blank or tab has been seen on this coup line
    std::size_t line_ = 1;
    std::string text_;
};

} // namespace vantora::script
