// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/journal.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vantora::script {

namespace {

// Turns journal lines into commands and back, and carries the commands out on a session. Reading
// goes from the command word through tokens() to a JournalCommand. applyJournalCommand() then
// enters the coup, opens the dialog or takes back, while an answer only waits in the DialogAnswers
// queue until its dialog asks for it, so answers must be applied before the command that opens
// their dialog. The functions that build lines share the word tables and the field order with the
// parser, so a change to either changes both directions.
constexpr std::array<std::pair<Dialog, std::string_view>, 7> DialogWords{{
    {Dialog::Anfangssaldo, "anfangssaldo"},
    {Dialog::FiktiverVerlust, "fiktiver-verlust"},
    {Dialog::Hub, "hub"},
    {Dialog::BeendenMitGewinn, "beenden-mit-gewinn"},
    {Dialog::Verlustbegrenzung, "verlustbegrenzung"},
    {Dialog::BeendenFrage, "beenden"},
    {Dialog::Info, "info"},
}};

constexpr std::array<std::pair<DialogButton, std::string_view>, 5> ButtonWords{{
    {DialogButton::Ok, "ok"},
    {DialogButton::Beenden, "beenden"},
    {DialogButton::Weiterspielen, "weiterspielen"},
    {DialogButton::Schliessen, "schliessen"},
    {DialogButton::CloseBox, "close"},
}};

// The dialogs that a command of the main window opens: the menu commands and "Hub ein".
bool opensFromWindow(Dialog dialog)
{
    // The two limit dialogs are left out: :open refuses them, while :answer still accepts their
    // words.
    return dialog == Dialog::Anfangssaldo || dialog == Dialog::FiktiverVerlust || dialog == Dialog::Hub ||
           dialog == Dialog::BeendenFrage || dialog == Dialog::Info;
}

std::optional<Dialog> dialogOf(std::string_view word)
{
    for (const auto& [dialog, name] : DialogWords) {
        if (name == word) {
            return dialog;
        }
    }
    return std::nullopt;
}

std::optional<DialogButton> buttonOf(std::string_view word)
{
    for (const auto& [button, name] : ButtonWords) {
        if (name == word) {
            return button;
        }
    }
    return std::nullopt;
}

std::string_view buttonWord(DialogButton button)
{
    for (const auto& [b, name] : ButtonWords) {
        if (b == button) {
            return name;
        }
    }
    return {};
}

// The inverse of the quoted branch of tokens(): what is escaped here has to be understood there.
void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            // Room for four characters and the terminating zero: a tab becomes \x09. Bytes from
            // 0x80 up are not escaped, so UTF-8 text passes through unchanged.
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", byte);
            out += hex.data();
        } else {
            out += c;
        }
    }
    out += '"';
}

// Returns -1 for a character that is no hex digit, which tokens() tests before it computes a byte.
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

// The arguments of a command: words, and texts in double quotes, separated by blanks.
struct Token
{
    // Kept apart from the text because ok is a button word and "ok" is a field's text.
    bool quoted = false;
    std::string text;
};

// Splits what follows the command word. No arguments give an empty list, which is a success;
// nothing is returned only for a broken quoted text, with a short reason that the caller builds
// into its message.
std::optional<std::vector<Token>> tokens(std::string_view rest, std::string& error)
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
            // A bare word runs to the next blank or the end. A quote inside it is an ordinary
            // character, since quoting starts only at the first character of a token.
            const std::size_t end = std::min(rest.find(' ', i), rest.size());
            token.text = rest.substr(i, end - i);
            result.push_back(std::move(token));
            i = end;
            continue;
        }
        token.quoted = true;
        ++i;
        for (;;) {
            if (i >= rest.size()) {
                error = "a text without its closing quote";
                return std::nullopt;
            }
            // Blanks inside the quotes are taken as text here, and "" gives a token with empty
            // text rather than no token.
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
            // Both digits must lie within the line before they are read. For \x1F the byte is 1 *
            // 16 + 15 = 31.
            if (i + 2 < rest.size() && rest[i] == 'x' && hexDigit(rest[i + 1]) >= 0 && hexDigit(rest[i + 2]) >= 0) {
                token.text += static_cast<char>(hexDigit(rest[i + 1]) * 16 + hexDigit(rest[i + 2]));
                i += 3;
                continue;
            }
            error = "an unknown escape in a text";
            return std::nullopt;
        }
        // Without this check "a"b would be read as two arguments although no blank separates them.
        if (i < rest.size() && rest[i] != ' ') {
            error = "a text not followed by a blank";
            return std::nullopt;
        }
        result.push_back(std::move(token));
    }
    return result;
}

std::string_view commandWord(std::string_view line)
{
    // find() gives npos when there is no blank; min() turns that into the whole line, so the
    // caller can cut off word.size() characters safely.
    return line.substr(0, std::min(line.find(' '), line.size()));
}

// A coup word that the script reader hands out whole, as typed.
bool isPlainCoup(std::string_view typed)
{
    // An empty line or one starting with # is skipped on reading, and one starting with : is taken
    // for a command, so such texts need the quoted form.
    if (typed.empty() || typed.front() == '#' || typed.front() == ':' || typed.starts_with("\xEF\xBB\xBF")) {
        return false;
    }
    for (const char c : typed) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte is compared unsigned, so that UTF-8 bytes do not count as control characters
        // where char is signed.
        if (byte < 0x20 || byte == 0x7F || c == ' ' || c == ',' || c == ';' || c == '[' || c == ']') {
            return false;
        }
    }
    return true;
}

} // namespace

// Only the front of the queue is looked at. An answer for another dialog stays there and blocks
// those behind it, because the order of the answers is the order of the presses.
std::optional<DialogButton> DialogAnswers::take(Dialog dialog, SessionState& state)
{
    if (queue_.empty() || queue_.front().dialog != dialog) {
        return std::nullopt;
    }
    Answer answer = std::move(queue_.front());
    queue_.pop_front();
    const auto fields = fieldsOf(dialog);
    // Without texts the loop does nothing and the fields keep what they hold.
    for (std::size_t i = 0; i < std::min(fields.size(), answer.texts.size()); ++i) {
        state.Fields.*fields[i] = std::move(answer.texts[i]);
    }
    return answer.button;
}

// Each failed press either uses up one queued answer or falls back to the close box, so the loop
// ends after at most one press more than the queue has answers, plus the first.
DialogButton DialogAnswers::answer(Dialog dialog, Session& session, DialogButton first)
{
    DialogButton button = first;
    for (;;) {
        if (button == DialogButton::CloseBox) {
            // The result of this press is not looked at: the close box ends the dialog in every
            // case.
            session.press(dialog, DialogButton::CloseBox);
            return DialogButton::CloseBox;
        }
        if (session.press(dialog, button)) {
            return button;
        }
        // The press failed and the dialog stays open: the next answer for it, or its close box.
        button = take(dialog, session.state).value_or(DialogButton::CloseBox);
    }
}

bool isJournalCommand(std::string_view line)
{
    const std::string_view word = commandWord(line);
    return word == ":coup" || word == ":open" || word == ":answer" || word == ":undo";
}

// Any word other than :undo, :coup and :open is parsed as :answer, so the caller must have checked
// the line with isJournalCommand() first.
std::optional<JournalCommand> parseJournalCommand(std::string_view line, std::string& error)
{
    const std::string_view word = commandWord(line);
    const auto args = tokens(line.substr(word.size()), error);
    if (!args) {
        error = "malformed command '" + std::string(line) + "': " + error;
        return std::nullopt;
    }
    const auto wrong = [&](std::string_view usage) {
        error = "malformed command '" + std::string(line) + "'; use " + std::string(usage);
        return std::nullopt;
    };
    JournalCommand command;
    if (word == ":undo") {
        if (!args->empty()) {
            return wrong(":undo");
        }
        command.kind = JournalCommand::Kind::Undo;
        return command;
    }
    if (word == ":coup") {
        if (args->size() != 1 || !(*args)[0].quoted) {
            return wrong(":coup \"TEXT\"");
        }
        command.kind = JournalCommand::Kind::Coup;
        command.text = std::move((*args)[0].text);
        return command;
    }
    // Stays empty for a missing, quoted or unknown word; :open and :answer both reject that below.
    const std::optional<Dialog> dialog =
        !args->empty() && !(*args)[0].quoted ? dialogOf((*args)[0].text) : std::nullopt;
    if (word == ":open") {
        if (args->size() != 1 || !dialog || !opensFromWindow(*dialog)) {
            return wrong(":open anfangssaldo|fiktiver-verlust|hub|beenden|info");
        }
        command.kind = JournalCommand::Kind::Open;
        command.answer.dialog = *dialog;
        return command;
    }
    // :answer DIALOG ["TEXT"...] BUTTON, with no texts or one for each field of the dialog.
    const std::size_t texts = args->size() >= 2 ? args->size() - 2 : 0;
    // The button is the last argument, and two arguments are the least, so that the dialog's word
    // is not read as the button too.
    const std::optional<DialogButton> button =
        args->size() >= 2 && !args->back().quoted ? buttonOf(args->back().text) : std::nullopt;
    bool allQuoted = true;
    // Covers what stands between dialog and button. In :answer hub "100" "50" ok these are the
    // arguments 1 and 2, and texts is 4 - 2 = 2.
    for (std::size_t i = 1; i + 1 < args->size(); ++i) {
        allQuoted = allQuoted && (*args)[i].quoted;
    }
    if (!dialog || !button || !allQuoted || (texts != 0 && texts != fieldsOf(*dialog).size())) {
        return wrong(":answer DIALOG [\"TEXT\" for each field] ok|beenden|weiterspielen|schliessen|close");
    }
    command.kind = JournalCommand::Kind::Answer;
    command.answer.dialog = *dialog;
    command.answer.button = *button;
    for (std::size_t i = 1; i + 1 < args->size(); ++i) {
        command.answer.texts.push_back(std::move((*args)[i].text));
    }
    return command;
}

bool applyJournalCommand(const JournalCommand& command, Session& session, DialogAnswers& answers, TakeBack& kept)
{
    switch (command.kind) {
    case JournalCommand::Kind::Coup:
        // enterCoup() takes no argument, so the text has to stand in the input box before it runs.
        session.state.InputBox = command.text;
        kept.run(session, [&] { session.enterCoup(); });
        return true;
    case JournalCommand::Kind::Open:
        kept.run(session, [&] { session.openDialog(command.answer.dialog); });
        return true;
    // Nothing happens to the session yet, and nothing is kept for taking back: the answer belongs
    // to the command that follows.
    case JournalCommand::Kind::Answer:
        answers.push(command.answer);
        return true;
    case JournalCommand::Kind::Undo:
        return kept.takeBack(session);
    }
    return false;
}

std::string headerLine(std::string_view version, std::string_view startTime)
{
    // The leading # makes the line a comment, which playJournal() skips.
    return "# Vantora " + std::string(version) + " session started " + std::string(startTime);
}

// The text 17 is written as 17, the text 1,2 as :coup "1,2" and an empty text as :coup "".
std::string coupLine(std::string_view typed)
{
    if (isPlainCoup(typed)) {
        return std::string(typed);
    }
    std::string line = ":coup ";
    appendQuoted(line, typed);
    return line;
}

std::string gamesLine(const GameSwitches& games)
{
    // The prefix is 7 characters long. A longer line already holds a name and needs a comma first;
    // one still at 7 after all the names gets none.
    std::string line = ":games ";
    const auto add = [&](bool on, std::string_view name) {
        if (on) {
            line += line.size() > 7 ? "," : "";
            line += name;
        }
    };
    add(games.SevenNumberGame, "seven");
    add(games.SleeperGame, "sleeper");
    add(games.FavouriteGame, "favourite");
    if (line.size() == 7) {
        line += "none";
    }
    return line;
}

// Names may come in any order and repeat. An empty name is refused, so an empty list and "seven,"
// both return nothing, as does none combined with a game.
std::optional<GameSwitches> parseGames(std::string_view list)
{
    GameSwitches games{false, false, false};
    if (list == "none") {
        return games;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name = list.substr(start, comma - start);
        if (name == "seven") {
            games.SevenNumberGame = true;
        } else if (name == "sleeper") {
            games.SleeperGame = true;
        } else if (name == "favourite") {
            games.FavouriteGame = true;
        } else {
            return std::nullopt;
        }
        if (comma == list.size()) {
            return games;
        }
        start = comma + 1;
    }
}

std::string resetLine()
{
    return ":reset";
}

std::string openLine(Dialog dialog)
{
    return ":open " + std::string(dialogWord(dialog));
}

// Writes a text for each field, empty ones included, since the parser accepts either no texts or
// exactly one for each field.
std::string answerLine(Dialog dialog, const DialogFields& fields, DialogButton button)
{
    std::string line = ":answer " + std::string(dialogWord(dialog));
    for (const DialogField field : fieldsOf(dialog)) {
        line += ' ';
        appendQuoted(line, fields.*field);
    }
    line += ' ';
    line += buttonWord(button);
    return line;
}

std::string undoLine()
{
    return ":undo";
}

// Returns an empty word for a dialog that is missing from the table, so a new dialog needs its
// entry there.
std::string_view dialogWord(Dialog dialog)
{
    for (const auto& [d, name] : DialogWords) {
        if (d == dialog) {
            return name;
        }
    }
    return {};
}

} // namespace vantora::script
