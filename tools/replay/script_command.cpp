// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/script_command.h"

#include "script/journal.h"
#include "tools/replay/text_escape.h"
#include "tools/replay/translation.h"

#include <vector>

namespace vantora::replay {

namespace {

// The words of the arguments, split at runs of blanks.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start < text.size()) {
        if (text[start] == ' ') {
            ++start;
            continue;
        }
        // With no further blank, find() gives npos and min() turns it into the text's end, so the
        // last word needs no special case. For "100  50" the words are [0,3) and [5,7); the second
        // blank is skipped above and yields no empty word.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        result.push_back(text.substr(start, end - start));
        start = end;
    }
    return result;
}

// The match is exact and case-sensitive, so "End" or an empty word gives nothing, which the
// callers pass on as their own failure.
std::optional<LimitPolicy> limitPolicy(std::string_view word)
{
    if (word == "end") {
        return LimitPolicy::End;
    }
    if (word == "continue") {
        return LimitPolicy::Continue;
    }
    if (word == "close") {
        return LimitPolicy::Close;
    }
    return std::nullopt;
}

} // namespace

// Neither text is checked here. The order matters: apply() hands text1_ and then text2_ to the Hub
// dialog.
ScriptCommand ScriptCommand::hub(std::string maxLoss, std::string winGoal)
{
    ScriptCommand command(Kind::Hub);
    command.text1_ = std::move(maxLoss);
    command.text2_ = std::move(winGoal);
    return command;
}

ScriptCommand ScriptCommand::startBalance(std::string text)
{
    ScriptCommand command(Kind::StartBalance);
    command.text1_ = std::move(text);
    return command;
}

// Gives nothing when parseGames() rejects the list; parse() then turns that into the usage
// message.
std::optional<ScriptCommand> ScriptCommand::games(std::string_view list)
{
    const auto games = script::parseGames(list);
    if (!games) {
        return std::nullopt;
    }
    ScriptCommand command(Kind::Games);
    command.games_ = *games;
    return command;
}

std::optional<ScriptCommand> ScriptCommand::onWinGoal(std::string_view word)
{
    const auto policy = limitPolicy(word);
    if (!policy) {
        return std::nullopt;
    }
    ScriptCommand command(Kind::OnWinGoal);
    command.limitPolicy_ = *policy;
    return command;
}

// Takes the same words as onWinGoal(); only the kind differs, and it decides which of the port's
// two limit answers apply() sets.
std::optional<ScriptCommand> ScriptCommand::onLossLimit(std::string_view word)
{
    const auto policy = limitPolicy(word);
    if (!policy) {
        return std::nullopt;
    }
    ScriptCommand command(Kind::OnLossLimit);
    command.limitPolicy_ = *policy;
    return command;
}

// The command is built before the word is checked, so an unknown word just drops it.
std::optional<ScriptCommand> ScriptCommand::onWin(std::string_view word)
{
    ScriptCommand command(Kind::OnWin);
    if (word == "confirm") {
        command.winPolicy_ = WinPolicy::Confirm;
    } else if (word == "close") {
        command.winPolicy_ = WinPolicy::Close;
    } else {
        return std::nullopt;
    }
    return command;
}

std::optional<ScriptCommand> ScriptCommand::parse(std::string_view line, std::string& error)
{
    // Without a blank, `blank` is the line's length. For ":reset" it is 6, and the min() two lines
    // down keeps the start of `rest` at 6 instead of 7, where substr() would throw.
    const std::size_t blank = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, blank);
    const std::string_view rest = line.substr(std::min(blank + 1, line.size()));
    // Tells a missing argument from an empty one: ":start-balance" alone is an error, while
    // ":start-balance " with a trailing blank types an empty text.
    const bool hasArgument = blank < line.size();

    if (word == ":start-balance" || word == ":play-start") {
        // The rest of the line after the one blank is typed as it stands, blanks included.
        if (!hasArgument) {
            error = format(tr("%s needs the text to type: %s TEXT"), {quotedEcho(word), word});
            return std::nullopt;
        }
        ScriptCommand command(word == ":start-balance" ? Kind::StartBalance : Kind::PlayStart);
        // Copies the text, since `rest` only views the caller's line and the command may outlive
        // it.
        command.text1_ = rest;
        return command;
    }

    // These words are views into `line`, so whatever a command keeps of them has to be copied, as
    // :hub does below.
    const std::vector<std::string_view> args = words(rest);
    auto wrongArguments = [&](std::string_view usage) {
        error = format(tr("malformed command %s; use %s"), {quotedEcho(line), usage});
        return std::nullopt;
    };
    if (word == ":reset") {
        if (!args.empty()) {
            return wrongArguments(":reset");
        }
        return ScriptCommand(Kind::Reset);
    }
    if (word == ":hub") {
        if (args.size() != 2) {
            return wrongArguments(":hub MAXLOSS GOAL");
        }
        return hub(std::string(args[0]), std::string(args[1]));
    }
    // In the branches below, an empty `command` stands for both a wrong number of words and a
    // rejected word, so one check at the end reports either with `usage`. The size test also
    // guards args[0]. A blank inside the list, as in ":games seven, sleeper", makes two words and
    // is refused.
    std::optional<ScriptCommand> command;
    std::string_view usage;
    if (word == ":games") {
        usage = tr(":games none or a comma list of seven, sleeper, favourite");
        command = args.size() == 1 ? games(args[0]) : std::nullopt;
    } else if (word == ":on-win-goal") {
        usage = ":on-win-goal end|continue|close";
        command = args.size() == 1 ? onWinGoal(args[0]) : std::nullopt;
    } else if (word == ":on-loss-limit") {
        usage = ":on-loss-limit end|continue|close";
        command = args.size() == 1 ? onLossLimit(args[0]) : std::nullopt;
    } else if (word == ":on-win") {
        usage = ":on-win confirm|close";
        command = args.size() == 1 ? onWin(args[0]) : std::nullopt;
    } else {
        error = format(tr("unknown command %s"), {quotedEcho(word)});
        return std::nullopt;
    }
    if (!command) {
        return wrongArguments(usage);
    }
    return command;
}

void ScriptCommand::apply(Session& session, ReplayPort& port) const
{
    // There is no default case, so a new Kind needs its own branch here or it does nothing.
    switch (kind_) {
    case Kind::Reset:
        session.reset();
        break;
    case Kind::Hub:
        // The port gets the texts before the dialog opens, so they are ready when the session asks
        // for them. The other two dialog commands keep the same order.
        port.typeNext(Dialog::Hub, text1_, text2_);
        session.openDialog(Dialog::Hub);
        break;
    case Kind::StartBalance:
        port.typeNext(Dialog::Anfangssaldo, text1_);
        session.openDialog(Dialog::Anfangssaldo);
        break;
    case Kind::PlayStart:
        port.typeNext(Dialog::FiktiverVerlust, text1_);
        session.openDialog(Dialog::FiktiverVerlust);
        break;
    case Kind::Games:
        // Replaces the whole set of switches, with no dialog involved; games left out of the list
        // are not carried over from the earlier state.
        session.state.Games = games_;
        break;
    case Kind::OnWinGoal:
        // This and the two cases below change only the port's stored answer, not the session, so
        // it holds for later dialogs until another command sets it.
        port.onWinGoal = limitPolicy_;
        break;
    case Kind::OnLossLimit:
        port.onLossLimit = limitPolicy_;
        break;
    case Kind::OnWin:
        port.onWin = winPolicy_;
        break;
    }
}

} // namespace vantora::replay
