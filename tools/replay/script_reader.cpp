// SPDX-License-Identifier: GPL-3.0-or-later
#include "script_reader.h"

#include <algorithm>
#include <istream>

namespace vantora::replay {

namespace {

// Turns the bytes of a stream into coups and commands while holding about one block of them at a
// time. Each call of `next` runs a small state machine over characters with folded line ends,
// drawn from a block buffer that is refilled when it is used up. The mode and the line number
// outlive a call, so a line of many coups is cut up over as many calls. A caller repeats the call
// until it gets an `End` item.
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

} // namespace

ScriptReader::ScriptReader(std::istream& in) : in_(in), buffer_(BlockSize) {}

bool ScriptReader::refill()
{
    // Called only when the buffer is used up, since the new block overwrites it from the start.
    // The end is remembered, so a source that has reported it is not asked again.
    if (atEof_) {
        return false;
    }
    std::streambuf* source = in_.rdbuf();
    std::streamsize available = source->in_avail();
    if (available <= 0) {
        // Nothing is waiting: an interactive input blocks here, so show what has been reported so far.
        if (beforeWait_) {
            beforeWait_();
        }
        // `sgetc` waits for a character but does not consume it, so it is still there for `sgetn`
        // below.
        if (available < 0 || source->sgetc() == std::char_traits<char>::eof()) {
            atEof_ = true;
            return false;
        }
        available = std::max<std::streamsize>(source->in_avail(), 1);
    }
    // Asking for no more than is waiting keeps `sgetn` from blocking until a whole block is full.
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

int ScriptReader::get()
{
    if (pos_ == end_ && !refill()) {
        return EndOfInput;
    }
    // Unsigned, so that a byte 0xFF becomes 255 and not -1, which stands for the end.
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
    if (c == '\r' && peek() == '\n') {
        return get();
    }
    return c;
}

ScriptItem ScriptReader::next()
{
    if (!started_) {
        started_ = true;
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        // The mark may arrive in pieces from an interactive input; read until it is decided.
        std::size_t matched = 0;
        while (matched < bom.size() && peek() == static_cast<unsigned char>(bom[matched])) {
            ++matched;
            ++pos_;
        }
        if (matched > 0 && matched < bom.size()) {
            // Not a mark after all: the bytes are text. They are all still in the buffer unless a refill came in
            // between, which only an input delivering single bytes does; put them back in front.
            std::string kept(bom.substr(0, matched));
            kept.append(buffer_.data() + pos_, end_ - pos_);
            buffer_.resize(std::max(buffer_.size(), kept.size()));
            std::copy(kept.begin(), kept.end(), buffer_.begin());
            pos_ = 0;
            end_ = kept.size();
        }
    }

    text_.clear();
    for (;;) {
        const int c = getFolded();
        if (c == EndOfInput) {
            // Text left here is a last coup without a line end. The next call finds no text and
            // returns `End`, as does every call after it.
            const Mode mode = mode_;
            mode_ = Mode::LineStart;
            if (!text_.empty()) {
                return {mode == Mode::Coups ? ScriptItem::Kind::Coup : ScriptItem::Kind::Command, line_, text_};
            }
            return {ScriptItem::Kind::End, line_, {}};
        }
        switch (mode_) {
        case Mode::LineStart:
            if (c == ':') {
                // A command: the whole line, as it stands.
                text_ += ':';
                for (int d = getFolded(); d != '\n' && d != EndOfInput; d = getFolded()) {
                    text_ += static_cast<char>(d);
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
                // Built before the line number moves on, so that a coup ended by LF keeps its own
                // line. An empty piece, as between the commas of "12,,7", is dropped below.
                const ScriptItem item{ScriptItem::Kind::Coup, line_, text_};
                if (c == '\n') {
                    ++line_;
                    mode_ = Mode::LineStart;
                } else if (!isBlankOrTab(c)) {
                    lineHasText_ = true;
                }
                if (!text_.empty()) {
                    return item;
                }
                break;
            }
            // In "  # note" this starts a comment; in "5 # note" a coup came first, so "#" and
            // "note" are coups too.
            if (c == '#' && !lineHasText_) {
                mode_ = Mode::Comment;
                break;
            }
            lineHasText_ = true;
            text_ += static_cast<char>(c);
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

} // namespace vantora::replay
