// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "script/command.h"
#include "script/journal_lock.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vantora {
class Session;
class TakeBack;
} // namespace vantora

namespace vantora::script {

// The journal of a session: a file in the journals' folder into which a front end writes every command as a line of
// a session script. Which folder that is, is the front end's to say (the per-user data folder of its platform). The
// lines of a command reach the file whole, in one write, so that a program that dies loses none of them; they are
// handed to the disk by makeDurable(), which the window's controller calls once the window has shown the command, and
// at the latest by the next write and when the journal closes. A write or a hand-over that fails leaves the file
// ending on the last whole line that the disk took. A journal that cannot be written never stops play: the first
// failure is kept as a message naming the file and the reason, for the front end to show once, and the journal stops
// there, so that what it holds still replays. A journal removed or cut short under the program is found at the next
// write and written anew, whole, with a message to show once. It shows nothing itself.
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
    // writes to it (inUse()): a journal is written by one program at a time, from its resume, startNew() or
    // continueIn() until the journal or its program ends. False also, with failure() saying so and the journal
    // going on, when its resume dropped a last line cut short: the file is cut back to the line before.
    bool continueIn(const std::filesystem::path& path);

    // Writes the lines, after making those of the write before durable. False when this write is the one that
    // failed, and when it found the journal removed or cut short and wrote it anew: failure() says which, to be shown
    // once.
    bool write(const std::vector<std::string>& lines);
    // Hands what was written and is not yet durable to the disk. False when this is the failure: those lines are cut
    // off the file, which ends on its last line that is durable, and failure() says why, to be shown once.
    bool makeDurable();
    // Written lines wait for makeDurable().
    bool durable() const { return !file_.unsynced(); }

    const std::filesystem::path& path() const { return path_; }
    bool failed() const { return failed_; }
    // Another program had the journal when continueIn() was called.
    bool inUse() const { return inUse_; }
    // What a second program is told of a journal that another one writes.
    static std::string inUseMessage(const std::filesystem::path& path);
    // What the player is told, once, of a journal that stopped being written, and why.
    static std::string failureMessage(const std::filesystem::path& path, std::string_view reason);
    // Why the journal stopped, or what it mended, in the window's language: its file and the reason.
    const std::string& failure() const { return failure_; }

private:
    // An open file of the system, closed with its owner; what was written to it and is not yet durable is handed to
    // the disk before it closes.
    class File
    {
    public:
        File() = default;
        explicit File(int descriptor) : descriptor_(descriptor) {}
        File(const File&) = delete;
        File& operator=(const File&) = delete;
        File(File&& other) noexcept
            : descriptor_(std::exchange(other.descriptor_, -1)), unsynced_(std::exchange(other.unsynced_, false))
        {}
        File& operator=(File&& other) noexcept;
        ~File();
        int descriptor() const { return descriptor_; }
        explicit operator bool() const { return descriptor_ >= 0; }
        void written() { unsynced_ = descriptor_ >= 0; }
        bool unsynced() const { return unsynced_; }
        // Hands what was written to the disk. False, with errno set, when the disk failed it.
        bool sync();

    private:
        int descriptor_ = -1;
        bool unsynced_ = false;
    };

    bool open(const std::filesystem::path& path);
    bool fail(std::string_view reason);
    // Whether the file at the path is no longer the one written, or holds less than was written.
    std::optional<std::string> lostHow() const;
    bool writeAnew(const std::string& text, const std::string& how);

    File file_;
    JournalLock lock_;
    bool regular_ = false;    // a file of the disk, not a device
    std::string written_;     // what the file holds, to write it anew
    std::size_t durable_ = 0; // of it, the bytes the disk has taken
    std::filesystem::path path_;
    bool failed_ = false;
    bool inUse_ = false;
    std::string failure_;
};

// Why a journal could not be resumed: its file and line (0: none) and the reason, in the window's language.
struct ResumeRefusal
{
    std::filesystem::path file;
    std::size_t line = 0;
    std::string reason;
    // Another program has the journal: no window may open on it, neither resumed nor new.
    bool inUse = false;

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
// waited is played to just before that command, which goes to `pending` when one is given. A last line without its
// line end, cut short by a write that broke off, is left out; continueIn() cuts it off and says so. The journal is
// locked before it is read, and stays locked for continueIn() to go on in it; one that another program has is
// refused (inUse).
std::optional<ResumeRefusal> resumeJournal(const std::filesystem::path& path, Session& session, TakeBack& kept,
                                           std::optional<PendingCommand>* pending = nullptr);

// Lets go of the lock that resumeJournal() took for continueIn(), for a program that does not go on in the journal.
void releaseResumed(const std::filesystem::path& path);

// A start with --resume: the journal named, or else the newest of the folder, played into `session` and `kept`.
// Returns the journal that was resumed, to go on writing in, or why none was.
std::variant<std::filesystem::path, ResumeRefusal> resumeSession(const std::filesystem::path& folder,
                                                                 const std::optional<std::filesystem::path>& named,
                                                                 Session& session, TakeBack& kept,
                                                                 std::optional<PendingCommand>* pending = nullptr);

// A path as the user's system writes it, in UTF-8, for a message.
std::string displayPath(const std::filesystem::path& path);

} // namespace vantora::script
