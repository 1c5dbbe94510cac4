// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/command.h"

#include "engine/game_description.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace vantora::script {

namespace {

// Turns one line of a session script into a Command and a Command back into its line.
// Command::parse cuts off the word before the first blank and takes one of three paths:
// parseJournalCommand for the commands with quoted texts, the raw rest of the line for the two
// that take a typed text, and split words for those in WordCommands. Command::line goes the other
// way and takes its words from the same tables, so both directions agree. A failed parse returns
// nothing and fills the CommandError that the caller passes in.
constexpr std::array<std::pair<LimitPolicy, std::string_view>, 3> LimitPolicyWords{{
    {LimitPolicy::End, "end"},
    {LimitPolicy::Continue, "continue"},
    {LimitPolicy::Close, "close"},
}};

constexpr std::array<std::pair<WinPolicy, std::string_view>, 2> WinPolicyWords{{
    {WinPolicy::Confirm, "confirm"},
    {WinPolicy::Close, "close"},
}};

// The command words of the user commands whose arguments are words, each with its kind.
constexpr std::array<std::pair<CommandKind, std::string_view>, 6> WordCommands{{
    {CommandKind::Reset, ":reset"},
    {CommandKind::Games, ":games"},
    {CommandKind::Hub, ":hub"},
    {CommandKind::OnWinGoal, ":on-win-goal"},
    {CommandKind::OnLossLimit, ":on-loss-limit"},
    {CommandKind::OnWin, ":on-win"},
}};

// Finds the value for a word by exact, case-sensitive comparison, so "End" does not match "end".
// An unlisted word gives nullopt, which the callers turn into an error.
template <typename Value, std::size_t N>
std::optional<Value> valueOf(const std::array<std::pair<Value, std::string_view>, N>& table, std::string_view word)
{
    const auto* found =
        std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.second == word; });
    return found != table.end() ? std::optional<Value>(found->first) : std::nullopt;
}

// The reverse lookup that line() uses. A value without a table entry yields an empty view, so a
// new policy or word command needs its entry here as well as in its enum, or its line is written
// with a gap.
template <typename Value, std::size_t N>
std::string_view wordOf(const std::array<std::pair<Value, std::string_view>, N>& table, Value value)
{
    const auto* found =
        std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == value; });
    return found != table.end() ? found->second : std::string_view();
}

// The entry of a description table that has the word, or the table's end.
template <typename Table>
auto describedBy(const Table& table, std::string_view word)
{
    // Callers must compare the result with the table's end before they read the entry.
    return std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.word == word; });
}

// The words of a usage text, such as "anfangssaldo|hub|info".
template <typename Table, typename Keep>
std::string wordChoice(const Table& table, Keep keep)
{
    std::string choice;
    for (const auto& entry : table) {
        if (keep(entry)) {
            // The bar goes in front of each kept word but the first: "hub" and then "info" become
            // "hub|info".
            choice += choice.empty() ? "" : "|";
            choice += entry.word;
        }
    }
    return choice;
}

std::optional<Dialog> dialogOf(std::string_view word)
{
    const auto* found = describedBy(DialogDescriptions, word);
    return found != DialogDescriptions.end() ? std::optional(found->dialog) : std::nullopt;
}

std::optional<DialogButton> buttonOf(std::string_view word)
{
    const auto* found = describedBy(ButtonDescriptions, word);
    return found != ButtonDescriptions.end() ? std::optional(found->button) : std::nullopt;
}

// Writes the form that the quoted branch of tokens() reads back: a"b followed by a tab becomes
// "a\"b\x09", with the outer quotes included.
void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below. As unsigned values they are copied unchanged, so UTF-8 letters
        // stay readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            // Room for the backslash, the x, two digits and the terminating null.
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", byte);
            out += hex.data();
        } else {
            out += c;
        }
    }
    out += '"';
}

// Returns 0 to 15, or -1 for any other character. Both cases are accepted, though appendQuoted
// writes capitals only.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The arguments of a journal command: words, and texts in double quotes, separated by blanks.
struct Token
{
    bool quoted = false;
    std::string text;
};

// Splits the arguments and remembers which of them were quoted, since the callers accept a word
// and a text in different places. An empty rest gives an empty list, not an error. On failure the
// result is nullopt and `error` views a string literal, so it stays valid after the return.
std::optional<std::vector<Token>> tokens(std::string_view rest, std::string_view& error)
{
    std::vector<Token> result;
    std::size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] == ' ') {
            ++i;
            continue;
        }
        Token token;
        if (rest[i] != '"') {
            // Without a further blank, find returns npos and the minimum makes the word run to the
            // end. A quote inside a word is an ordinary character here, since only the first
            // character decides the branch.
            const std::size_t end = std::min(rest.find(' ', i), rest.size());
            token.text = rest.substr(i, end - i);
            result.push_back(std::move(token));
            i = end;
            continue;
        }
        token.quoted = true;
        ++i;
        // Left only by the closing quote or by an error return. The text "" therefore still yields
        // a token, quoted and empty, which differs from no token at all.
        for (;;) {
            // Also met when the last quote is escaped: in "abc\" the \" counts as part of the text
            // and nothing closes it.
            if (i >= rest.size()) {
                error = "a text without its closing quote";
                return std::nullopt;
            }
            const char c = rest[i++];
            if (c == '"') {
                break;
            }
            if (c != '\\') {
                token.text += c;
                continue;
            }
            if (i < rest.size() && (rest[i] == '"' || rest[i] == '\\')) {
                token.text += rest[i++];
                continue;
            }
            // The bounds test must come first, as it guards the reads of both digits. With i on
            // the x, \x41 gives 4 * 16 + 1 = 65, the letter A, and i moves on by three.
            if (i + 2 < rest.size() && rest[i] == 'x' && hexDigit(rest[i + 1]) >= 0 && hexDigit(rest[i + 2]) >= 0) {
                token.text += static_cast<char>(hexDigit(rest[i + 1]) * 16 + hexDigit(rest[i + 2]));
                i += 3;
                continue;
            }
            error = "an unknown escape in a text";
            return std::nullopt;
        }
        // Two texts that touch, as in "a""b", are refused instead of being joined or split.
        if (i < rest.size() && rest[i] != ' ') {
            error = "a text not followed by a blank";
            return std::nullopt;
        }
        result.push_back(std::move(token));
    }
    return result;
}

// The words of the arguments of a user command, split at runs of blanks.
std::vector<std::string_view> words(std::string_view text)
{
    // The views point into `text`, so they may be used only as long as the line they come from
    // lives.
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start < text.size()) {
        if (text[start] == ' ') {
            ++start;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', start), text.size());
        result.push_back(text.substr(start, end - start));
        start = end;
    }
    return result;
}

// A coup text that the script reader hands out whole, as typed, so that it can stand as its own line.
bool isPlainCoup(std::string_view typed)
{
    // At the start of a line these would be taken for a comment, a command or a UTF-8 byte order
    // mark, and an empty text would leave no line at all. Such coups are written with :coup and
    // quotes instead.
    if (typed.empty() || typed.front() == '#' || typed.front() == ':' || typed.starts_with("\xEF\xBB\xBF")) {
        return false;
    }
    return std::none_of(typed.begin(), typed.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == ' ' || c == ',' || c == ';' || c == '[' || c == ']';
    });
}

// Reads :coup, :open, :answer or :undo.
std::optional<Command> parseJournalCommand(std::string_view line, std::string_view word, CommandError& error)
{
    std::string_view detail;
    // `word` is the front of `line`, so the rest is empty or starts with the blank after the word.
    auto args = tokens(line.substr(word.size()), detail);
    if (!args) {
        // The kind stays Coup for each malformed journal command, whichever was read; `word` tells
        // them apart.
        error = CommandError{CommandError::Kind::Malformed,
                             CommandKind::Coup,
                             std::string(word),
                             "malformed command '" + std::string(line) + "': " + std::string(detail),
                             {},
                             detail};
        return std::nullopt;
    }
    // Fills the error for arguments that split well but do not fit the command. It returns nullopt
    // so that a caller can report and leave in one statement.
    const auto wrong = [&](std::string_view usage) {
        error = CommandError{CommandError::Kind::Malformed,
                             CommandKind::Coup,
                             std::string(word),
                             "malformed command '" + std::string(line) + "'; use " + std::string(usage),
                             std::string(usage),
                             {}};
        return std::nullopt;
    };
    if (word == ":undo") {
        if (!args->empty()) {
            return wrong(":undo");
        }
        return Command::undo();
    }
    if (word == ":coup") {
        // The text must be quoted, so :coup abc is refused, while :coup "" is a valid coup with
        // empty text.
        if (args->size() != 1 || !(*args)[0].quoted) {
            return wrong(":coup \"TEXT\"");
        }
        return Command::coup(std::move((*args)[0].text));
    }
    // Worked out once for :open and :answer, which both take the dialog first. A quoted "hub" is a
    // text and names no dialog.
    const std::optional<Dialog> dialog =
        !args->empty() && !(*args)[0].quoted ? dialogOf((*args)[0].text) : std::nullopt;
    if (word == ":open") {
        // The order matters: describe may look at the dialog only after it is known to be there.
        if (args->size() != 1 || !dialog || !describe(*dialog).userOpens) {
            // The usage stays in the error: it is made once and kept.
            static const std::string usage =
                ":open " + wordChoice(DialogDescriptions, [](const auto& d) { return d.userOpens; });
            return wrong(usage);
        }
        return Command::open(*dialog);
    }
    // :answer DIALOG ["TEXT"...] BUTTON, with no texts or one for each field of the dialog.
    const std::size_t texts = args->size() >= 2 ? args->size() - 2 : 0;
    // At least two arguments are required, so that a single word cannot serve as both dialog and
    // button.
    const std::optional<DialogButton> button =
        args->size() >= 2 && !args->back().quoted ? buttonOf(args->back().text) : std::nullopt;
    bool allQuoted = true;
    // Runs over the arguments between the first and the last. Writing i + 1 < size, not i < size -
    // 1, keeps an empty list from wrapping to a huge bound.
    for (std::size_t i = 1; i + 1 < args->size(); ++i) {
        allQuoted = allQuoted && (*args)[i].quoted;
    }
    // The missing dialog is tested first because fieldsOf needs one.
    if (!dialog || !button || !allQuoted || (texts != 0 && texts != fieldsOf(*dialog).size())) {
        static const std::string usage = ":answer DIALOG [\"TEXT\" for each field] " +
                                         wordChoice(ButtonDescriptions, [](const auto&) { return true; });
        return wrong(usage);
    }
    Answer answer{*dialog, {}, *button};
    for (std::size_t i = 1; i + 1 < args->size(); ++i) {
        answer.texts.push_back(std::move((*args)[i].text));
    }
    return Command::answer(std::move(answer));
}

} // namespace

// `error` is written only on failure; after success it still holds what the caller put there.
std::optional<Command> Command::parse(std::string_view line, CommandError& error)
{
    const std::size_t blank = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, blank);
    if (word == ":coup" || word == ":open" || word == ":answer" || word == ":undo") {
        return parseJournalCommand(line, word, error);
    }
    if (word == ":start-balance" || word == ":play-start") {
        // The rest of the line after the one blank is typed as it stands, blanks included.
        const Kind kind = word == ":start-balance" ? Kind::StartBalance : Kind::PlayStart;
        // Only a missing blank counts as missing text. With the blank and nothing after it, the
        // command is accepted with an empty text.
        if (blank == line.size()) {
            error = CommandError{CommandError::Kind::MissingText, kind, std::string(word), {}, {}, {}};
            return std::nullopt;
        }
        Command command(kind);
        // Just one blank is dropped, so a second one becomes the first character of the text.
        command.text_ = line.substr(blank + 1);
        return command;
    }
    const std::optional<Kind> kind = valueOf(WordCommands, word);
    if (!kind) {
        // Here the kind is only a filler; `word` carries what was read.
        error = CommandError{CommandError::Kind::UnknownCommand, Kind::Coup, std::string(word), {}, {}, {}};
        return std::nullopt;
    }
    // For a line that is only the word, blank + 1 lies past the end, and substr would throw
    // std::out_of_range without the minimum.
    const std::vector<std::string_view> args = words(line.substr(std::min(blank + 1, line.size())));
    std::optional<Command> command;
    if (*kind == Kind::Reset) {
        command = args.empty() ? std::optional(reset()) : std::nullopt;
    } else if (*kind == Kind::Hub) {
        // The texts are copied out of the line and are not checked as numbers here.
        command = args.size() == 2 ? std::optional(hub(std::string(args[0]), std::string(args[1]))) : std::nullopt;
    } else if (args.size() == 1) {
        if (*kind == Kind::Games) {
            const auto switches = parseGames(args[0]);
            command = switches ? std::optional(games(*switches)) : std::nullopt;
        } else if (*kind == Kind::OnWin) {
            const auto policy = parseWinPolicy(args[0]);
            command = policy ? std::optional(onWin(*policy)) : std::nullopt;
        } else {
            const auto policy = parseLimitPolicy(args[0]);
            // Reached by each word command not handled above, now the two limit policies. A kind
            // added to WordCommands needs its own branch, or it would be built as :on-loss-limit.
            command = !policy                    ? std::nullopt
                      : *kind == Kind::OnWinGoal ? std::optional(onWinGoal(*policy))
                                                 : std::optional(onLossLimit(*policy));
        }
    }
    // A wrong number of arguments and an unknown value both end here, as each leaves `command`
    // empty.
    if (!command) {
        error = CommandError{CommandError::Kind::WrongArguments, *kind, std::string(word), {}, {}, {}};
    }
    return command;
}

// Like the other factories, sets only the members its kind uses. The rest keep their defaults, so
// the defaulted comparison finds a built command equal to the same one read by parse.
Command Command::coup(std::string typed)
{
    Command command(Kind::Coup);
    command.text_ = std::move(typed);
    return command;
}

Command Command::games(GameSwitches games)
{
    Command command(Kind::Games);
    command.games_ = games;
    return command;
}

Command Command::hub(std::string maxLoss, std::string winGoal)
{
    Command command(Kind::Hub);
    command.text_ = std::move(maxLoss);
    command.secondText_ = std::move(winGoal);
    return command;
}

Command Command::startBalance(std::string text)
{
    Command command(Kind::StartBalance);
    command.text_ = std::move(text);
    return command;
}

Command Command::playStart(std::string text)
{
    Command command(Kind::PlayStart);
    command.text_ = std::move(text);
    return command;
}

Command Command::onWinGoal(LimitPolicy policy)
{
    Command command(Kind::OnWinGoal);
    command.limitPolicy_ = policy;
    return command;
}

Command Command::onLossLimit(LimitPolicy policy)
{
    Command command(Kind::OnLossLimit);
    command.limitPolicy_ = policy;
    return command;
}

Command Command::onWin(WinPolicy policy)
{
    Command command(Kind::OnWin);
    command.winPolicy_ = policy;
    return command;
}

Command Command::open(Dialog dialog)
{
    Command command(Kind::Open);
    // The texts and the button keep their defaults; line() does not write them for :open.
    command.answer_.dialog = dialog;
    return command;
}

Command Command::answer(Answer answer)
{
    Command command(Kind::Answer);
    command.answer_ = std::move(answer);
    return command;
}

Command Command::answer(Dialog dialog, const DialogFields& fields, DialogButton button)
{
    Answer press{dialog, {}, button};
    // The texts follow the order of fieldsOf, one for each field, which is the count that
    // parseJournalCommand demands when the line is read back.
    for (const DialogField field : fieldsOf(dialog)) {
        press.texts.push_back((fields.*field).text());
    }
    return answer(std::move(press));
}

std::optional<GameSwitches> Command::parseGames(std::string_view list)
{
    GameSwitches games;
    // All games are switched off first, so the result depends on the list alone and not on the
    // defaults of GameSwitches.
    for (const GameDescription& game : GameDescriptions) {
        games.*game.on = false;
    }
    if (list == "none") {
        return games;
    }
    std::size_t start = 0;
    // For "seven,sleeper" the first comma is at 5, so "seven" is looked up and start becomes 6;
    // the next search finds none, comma becomes 13, the size, and the loop returns after
    // "sleeper". A game named twice is just switched on again, but one unknown name rejects the
    // whole list.
    for (;;) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const auto* game = describedBy(GameDescriptions, list.substr(start, comma - start));
        if (game == GameDescriptions.end()) {
            return std::nullopt;
        }
        games.*game->on = true;
        if (comma == list.size()) {
            return games;
        }
        start = comma + 1;
    }
}

std::optional<LimitPolicy> Command::parseLimitPolicy(std::string_view word)
{
    return valueOf(LimitPolicyWords, word);
}

std::optional<WinPolicy> Command::parseWinPolicy(std::string_view word)
{
    return valueOf(WinPolicyWords, word);
}

std::string Command::line() const
{
    std::string line;
    switch (kind_) {
    case Kind::Coup:
        // A plain coup is returned without a command word, so parse itself would answer this line
        // with UnknownCommand.
        if (isPlainCoup(text_)) {
            return text_;
        }
        line = ":coup ";
        appendQuoted(line, text_);
        return line;
    case Kind::Games: {
        line = ":games ";
        for (const GameDescription& game : GameDescriptions) {
            if (games_.*game.on) {
                // 7 is the length of ":games ", so a longer line already holds a game and needs a
                // comma. The games come out in table order, whatever order was typed.
                line += line.size() > 7 ? "," : "";
                line += game.word;
            }
        }
        if (line.size() == 7) {
            line += "none";
        }
        return line;
    }
    case Kind::Hub:
        // The texts stand unquoted, so the line reads back as the same command only when each is a
        // single word without blanks.
        return ":hub " + text_ + " " + secondText_;
    case Kind::StartBalance:
        return ":start-balance " + text_;
    case Kind::PlayStart:
        return ":play-start " + text_;
    case Kind::OnWinGoal:
    case Kind::OnLossLimit:
        return std::string(wordOf(WordCommands, kind_)) + " " + std::string(wordOf(LimitPolicyWords, limitPolicy_));
    case Kind::OnWin:
        return ":on-win " + std::string(wordOf(WinPolicyWords, winPolicy_));
    case Kind::Open:
        return ":open " + std::string(dialogWord(answer_.dialog));
    case Kind::Answer:
        line = ":answer " + std::string(dialogWord(answer_.dialog));
        // Without texts the button follows the dialog directly, a form that parse accepts for each
        // dialog.
        for (const std::string& text : answer_.texts) {
            line += ' ';
            appendQuoted(line, text);
        }
        line += ' ';
        line += describe(answer_.button).word;
        return line;
    case Kind::Reset:
        return ":reset";
    case Kind::Undo:
        return ":undo";
    }
    // Reached only if kind_ holds none of the listed values, since each case returns.
    return line;
}

bool Command::canBeTakenBack() const
{
    // :games, the three policies, :answer and :undo give false, and so does a new kind until it is
    // added here.
    return kind_ == Kind::Coup || kind_ == Kind::Reset || kind_ == Kind::Hub || kind_ == Kind::StartBalance ||
           kind_ == Kind::PlayStart || kind_ == Kind::Open;
}

std::string journalHeader(std::string_view version, std::string_view startTime)
{
    // The leading # is the mark that isPlainCoup refuses at the front of a coup, so the two cannot
    // be confused.
    return "# Vantora " + std::string(version) + " session started " + std::string(startTime);
}

std::string_view dialogWord(Dialog dialog)
{
    return describe(dialog).word;
}

} // namespace vantora::script
