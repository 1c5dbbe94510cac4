// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "script/command.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantora {
class Session;
class TakeBack;
} // namespace vantora

namespace vantora::script {

// The journal of a session: a file in the journals' folder into which a front end writes every command as a line of
// a session script, each flushed when its command has finished. Which folder that is, is the front end's to say (the
// per-user data folder of its platform). A journal that cannot be written never stops play: the first failure is
// kept as a message naming the file and the reason, for the front end to show once, and the journal stops there, so
// that what it holds still replays. It shows nothing itself.
class SessionJournal
{
public:
    // The ending of a journal's name.
    static constexpr std::string_view Suffix = ".vantora";

    // The newest journal of the folder by its name (the session's start time), if there is one.
    static std::optional<std::filesystem::path> latest(const std::filesystem::path& folder);

    // Starts a new journal in the folder, made if missing, named by the local time now; its first line a comment
    // with the version and the time. False when it cannot be written.
    bool startNew(const std::filesystem::path& folder, std::string_view version);
    // Goes on writing at the end of an existing journal. False when it cannot be written, or when another program
    // writes to it (inUse()): a journal is written by one program at a time, from startNew() or continueIn() until
    // the journal or its program ends.
    bool continueIn(const std::filesystem::path& path);

    // Writes the lines and flushes them to the file. False when this write is the one that failed.
    bool write(const std::vector<std::string>& lines);

    const std::filesystem::path& path() const { return path_; }
    bool failed() const { return failed_; }
    // Another program had the journal when continueIn() was called.
    bool inUse() const { return inUse_; }
    // What a second program is told of a journal that another one writes.
    static std::string inUseMessage(const std::filesystem::path& path);
    // What the player is told, once, of a journal that stopped being written, and why.
    static std::string failureMessage(const std::filesystem::path& path, std::string_view reason);
    // Why the journal stopped, in the window's language: its file and the reason.
    const std::string& failure() const { return failure_; }

private:
    struct Close
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool fail(std::string_view reason);

    std::unique_ptr<std::FILE, Close> file_;
    std::filesystem::path path_;
    bool failed_ = false;
    bool inUse_ = false;
    std::string failure_;
};

// Why a journal could not be resumed: its file and line (0: none, or its end) and the reason, in the window's language.
struct ResumeRefusal
{
    std::filesystem::path file;
    std::size_t line = 0;
    std::string reason;

    // The message a front end shows before a new session begins.
    std::string message() const;
};

// A command whose dialog was waiting when its program ended: the answers its dialogs had been given, for the front end
// to give them again, and the command itself, for the front end to run again, to the dialog that waited.
struct PendingCommand
{
    Command command;
    std::vector<Answer> answers;
};

// Plays the journal silently through the engine into `session` and `kept`, as if the session had run in a window.
// Changes neither when the journal does not replay, and returns why. A journal that ends inside a command whose dialog
// waited is played to just before that command, which goes to `pending` when one is given.
std::optional<ResumeRefusal> resumeJournal(const std::filesystem::path& path, Session& session, TakeBack& kept,
                                           std::optional<PendingCommand>* pending = nullptr);

// A start with --resume: the journal named, or else the newest of the folder, played into `session` and `kept`.
// Returns the journal that was resumed, to go on writing in, or why none was.
std::variant<std::filesystem::path, ResumeRefusal> resumeSession(const std::filesystem::path& folder,
                                                                 const std::optional<std::filesystem::path>& named,
                                                                 Session& session, TakeBack& kept,
                                                                 std::optional<PendingCommand>* pending = nullptr);

// A path as the user's system writes it, in UTF-8, for a message.
std::string displayPath(const std::filesystem::path& path);

} // namespace vantora::script
