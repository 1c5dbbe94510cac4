// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/script_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <istream>

namespace vantora::script {

namespace {

// Splits script text into coups and whole-line commands, dropping comments and empty pieces and
// counting lines. Bytes reach one buffer through refill(); next() hands out single items, its mode
// telling a line's start, its coups and a comment apart, while fill() gathers items into a block.
// fill() first tries takeCoupsInPlace(), which takes only coups lying whole in the buffer, and
// leaves the rest to next(). Both work on the same position, mode, line number and has-text flag,
// so either can go on where the other stopped.
constexpr std::size_t BlockSize = 1 << 16;
constexpr int EndOfInput = -1;

bool isBlankOrTab(int c)
{
    return c == ' ' || c == '\t';
}

bool isCoupSeparator(int c)
{
    return c == ',' || c == ';' || c == '[' || c == ']' || isBlankOrTab(c);
}

// The bytes that end a run of a coup's text, or may: separators, line ends and the comment sign.
constexpr std::array<bool, 256> EndsRun = [] {
    std::array<bool, 256> table{};
    // A separator added to isCoupSeparator() must stand here too, or the scans for a run's end
    // would read over it.
    for (const unsigned char c : {',', ';', '[', ']', ' ', '\t', '\n', '\r', '#'}) {
        table[c] = true;
    }
    return table;
}();

} // namespace

ScriptReader::ScriptReader(std::istream& in) : in_(in), buffer_(BlockSize) {}

// Called only with the buffer used up, since the new bytes overwrite it from the front. Once the
// end is seen, `atEof_` keeps the input from being asked again.
bool ScriptReader::refill()
{
    if (atEof_) {
        return false;
    }
    std::streambuf* source = in_.rdbuf();
    std::streamsize available = source->in_avail();
    if (available <= 0) {
        // Nothing is waiting: an interactive input blocks here, so show what has been reported so far.
        if (beforeWait_ && announceWaits_) {
            beforeWait_();
        }
        if (available < 0 || source->sgetc() == std::char_traits<char>::eof()) {
            atEof_ = true;
            return false;
        }
        // sgetc() has blocked until a byte came without consuming it. Asking for just what is
        // there now, at least that byte, keeps sgetn() from waiting for a full block.
        available = std::max<std::streamsize>(source->in_avail(), 1);
    }
    const auto wanted = std::min<std::streamsize>(available, static_cast<std::streamsize>(BlockSize));
    const std::streamsize got = source->sgetn(buffer_.data(), wanted);
    if (got <= 0) {
        atEof_ = true;
        return false;
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
}

bool ScriptReader::wouldWait() const
{
    return pos_ == end_ && !atEof_ && in_.rdbuf()->in_avail() == 0;
}

int ScriptReader::get()
{
    if (pos_ == end_ && !refill()) {
        return EndOfInput;
    }
    // The cast keeps byte 0xFF at 255, apart from EndOfInput, which is -1.
    return static_cast<unsigned char>(buffer_[pos_++]);
}

int ScriptReader::peek()
{
    if (pos_ == end_ && !refill()) {
        return EndOfInput;
    }
    return static_cast<unsigned char>(buffer_[pos_]);
}

int ScriptReader::getFolded()
{
    const int c = get();
    // Only CR LF becomes one line feed; a lone carriage return is passed on and counts as text.
    // The peek may refill the buffer, which is harmless as `c` is a copy.
    if (c == '\r' && peek() == '\n') {
        return get();
    }
    return c;
}

void ScriptReader::keep(const char* text, std::size_t size)
{
    // Bytes beyond MaxItemBytes are dropped while the caller reads on, so an overlong item stays
    // bounded and the next one still starts in the right place.
    if (text_.size() < MaxItemBytes) {
        text_.append(text, std::min(size, MaxItemBytes - text_.size()));
    }
}

void ScriptReader::skipByteOrderMark()
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // The mark may arrive in pieces from an interactive input; read until it is decided.
    std::size_t matched = 0;
    while (matched < bom.size() && peek() == static_cast<unsigned char>(bom[matched])) {
        ++matched;
        ++pos_;
    }
    if (matched > 0 && matched < bom.size()) {
        // Not a mark after all: the bytes are text. They are all still in the buffer unless a refill came in between,
        // which only an input delivering single bytes does; put them back in front.
        std::string kept(bom.substr(0, matched));
        // For the input EF BB 41, two bytes matched: `kept` becomes EF BB 41 and reading restarts
        // at its front. At the end of input it holds just the matched bytes, still delivered
        // because `pos_` is below `end_`.
        kept.append(buffer_.data() + pos_, end_ - pos_);
        buffer_.resize(std::max(buffer_.size(), kept.size()));
        std::copy(kept.begin(), kept.end(), buffer_.begin());
        pos_ = 0;
        end_ = kept.size();
    }
}

ScriptItem ScriptReader::next()
{
    if (!started_) {
        started_ = true;
        skipByteOrderMark();
    }

    text_.clear();
    for (;;) {
        if (mode_ == Mode::LineStart && pos_ < end_ && buffer_[pos_] != ':') {
            mode_ = Mode::Coups;
            lineHasText_ = false;
        }
        if (mode_ == Mode::Coups && pos_ < end_) {
            // The text of a coup, as far as the buffer holds it, in one piece.
            const char* from = buffer_.data() + pos_;
            const char* to = from;
            const char* last = buffer_.data() + end_;
            while (to < last && !EndsRun[static_cast<unsigned char>(*to)]) {
                ++to;
            }
            // Most pieces lie whole in the buffer, their separator or line end after them: handed out from there.
            const bool lineEnd = to < last && (*to == '\n' || (*to == '\r' && to + 1 < last && to[1] == '\n'));
            if (to > from && text_.empty() && (lineEnd || (to < last && isCoupSeparator(*to)))) {
                const ScriptItem item{ScriptItem::Kind::Coup, line_, {from, static_cast<std::size_t>(to - from)}};
                pos_ = static_cast<std::size_t>(to - buffer_.data()) + (*to == '\r' ? 2 : 1);
                lineHasText_ = true;
                if (lineEnd) {
                    ++line_;
                    mode_ = Mode::LineStart;
                }
                return item;
            }
            // The run meets the buffer's end, a '#' or a lone carriage return, or continues text
            // already kept. It must be saved in `text_` before a refill overwrites it.
            if (to > from) {
                keep(from, static_cast<std::size_t>(to - from));
                lineHasText_ = true;
                pos_ += static_cast<std::size_t>(to - from);
                continue;
            }
        } else if (mode_ == Mode::Comment && pos_ < end_) {
            const char* from = buffer_.data() + pos_;
            const auto* newline = static_cast<const char*>(std::memchr(from, '\n', end_ - pos_));
            if (newline == nullptr) {
                pos_ = end_;
                continue;
            }
            pos_ += static_cast<std::size_t>(newline - from) + 1;
            ++line_;
            mode_ = Mode::LineStart;
            continue;
        }

        const int c = getFolded();
        // A last coup without a line end is still delivered; the following call finds `text_`
        // empty and returns End.
        if (c == EndOfInput) {
            const Mode mode = mode_;
            mode_ = Mode::LineStart;
            if (!text_.empty()) {
                return {mode == Mode::Coups ? ScriptItem::Kind::Coup : ScriptItem::Kind::Command, line_, text_};
            }
            return {ScriptItem::Kind::End, line_, {}};
        }
        switch (mode_) {
        case Mode::LineStart:
            // Only a colon in the first column makes a command: " :undo" gives a coup ":undo".
            if (c == ':') {
                // A command: the whole line, as it stands.
                text_ += ':';
                for (int d = getFolded(); d != '\n' && d != EndOfInput; d = getFolded()) {
                    const char byte = static_cast<char>(d);
                    keep(&byte, 1);
                }
                const ScriptItem item{ScriptItem::Kind::Command, line_, text_};
                ++line_;
                return item;
            }
            mode_ = Mode::Coups;
            lineHasText_ = false;
            [[fallthrough]];
        case Mode::Coups:
            if (c == '\n' || isCoupSeparator(c)) {
                const ScriptItem item{ScriptItem::Kind::Coup, line_, text_};
                if (c == '\n') {
                    ++line_;
                    mode_ = Mode::LineStart;
                } else if (!isBlankOrTab(c)) {
                    lineHasText_ = true;
                }
                // Nothing between two separators is no coup: "a,,b" gives just "a" and "b".
                if (!text_.empty()) {
                    return item;
                }
                break;
            }
            if (c == '#' && !lineHasText_) {
                mode_ = Mode::Comment;
                break;
            }
            lineHasText_ = true;
            {
                const char byte = static_cast<char>(c);
                keep(&byte, 1);
            }
            break;
        case Mode::Comment:
            if (c == '\n') {
                ++line_;
                mode_ = Mode::LineStart;
            }
            break;
        }
    }
}

bool ScriptReader::takeCoupsInPlace(ItemBlock& block)
{
    const char* const start = buffer_.data() + pos_;
    const char* const last = buffer_.data() + end_;
    const std::size_t offset = block.text_.size();
    const std::size_t itemsBefore = block.items_.size();
    // Where the block is full: it has room for so many more items, and for the text up to `roomEnd`.
    const std::size_t itemsEnd = ItemBlock::MaxItems;
    // Room is checked only where a coup begins, so the last one taken may end beyond `roomEnd`.
    const char* const roomEnd = start + std::min<std::size_t>(ItemBlock::MaxBytes - offset, end_ - pos_);
    Mode mode = mode_;
    bool lineHasText = lineHasText_;
    std::size_t line = line_;
    const char* at = start;
    // The same steps as next() takes for such a coup; anything else is left to it, from where this stops.
    while (at < roomEnd && block.items_.size() < itemsEnd) {
        if (mode == Mode::LineStart) {
            if (*at == ':') {
                break;
            }
            mode = Mode::Coups;
            lineHasText = false;
        } else if (mode != Mode::Coups) {
            break;
        }
        const char* to = at;
        while (to < last && !EndsRun[static_cast<unsigned char>(*to)]) {
            ++to;
        }
        // An empty piece, or one that may go on in the next refill, is left to next().
        if (to == at || to == last) {
            break;
        }
        std::size_t separator = 1;
        bool lineEnd = *to == '\n';
        if (*to == '\r') {
            // At the buffer's end it is still open whether a line feed follows.
            if (to + 1 == last || to[1] != '\n') {
                break;
            }
            separator = 2;
            lineEnd = true;
        } else if (!lineEnd && !isCoupSeparator(*to)) {
            break;
        }
        // Offsets count the separators, which are copied along below. With 10 bytes in the block,
        // "ab,cd\n" gives items at 10 and 13, each 2 long, and appends 6 bytes.
        block.items_.push_back({ScriptItem::Kind::Coup, static_cast<std::uint32_t>(offset + (at - start)),
                                static_cast<std::uint32_t>(to - at), line});
        lineHasText = true;
        at = to + separator;
        if (lineEnd) {
            ++line;
            mode = Mode::LineStart;
        }
    }
    // `at` stands behind the last whole coup, so next() sees the first untaken byte with matching
    // mode and line.
    mode_ = mode;
    lineHasText_ = lineHasText;
    line_ = line;
    block.text_.append(start, static_cast<std::size_t>(at - start));
    pos_ += static_cast<std::size_t>(at - start);
    return block.items_.size() > itemsBefore;
}

void ScriptReader::fill(ItemBlock& block, bool waitForOne)
{
    announceWaits_ = waitForOne;
    bool mayWait = waitForOne;
    // Waiting is allowed only until the first item is in; after that an input with nothing ready
    // ends the block early. An item already begun may still block inside next().
    while (!ended_ && !block.full() && (mayWait || !wouldWait())) {
        // The first item goes through next(), which skips the byte order mark.
        if (started_ && takeCoupsInPlace(block)) {
            mayWait = false;
            continue;
        }
        const ScriptItem item = next();
        if (item.kind == ScriptItem::Kind::End) {
            ended_ = true;
            break;
        }
        block.add(item);
        mayWait = false;
    }
    announceWaits_ = true;
}

} // namespace vantora::script
