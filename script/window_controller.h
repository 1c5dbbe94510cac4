// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's behaviour, decided once for every front end (the Qt window, the Windows window, a page). A front
// end builds its widgets from layout/, turns its toolkit's events into these calls and carries out the Reply that
// comes back, step by step in its order. Controls are named by their description in layout/ (a pointer into
// layout::MainWindow.controls or a dialog's layoutOf(dialog).controls); nullptr is no control.
//
//   call                                      what it does; steps the Reply may hold
//   readArguments(args)                       the program's options: Options, or Refuse (usage, --help, --version)
//   start(options, folder, version)           resume, the journal: ResumeRefused, JournalFailed, Refuse (the
//                                             journal is in use: exit 1)
//   activated()                               the window's first activation: the session start (its dialog),
//                                             Started, then a resumed command whose dialog waited; later calls do
//                                             nothing
//   typed(text), switched(control, on)        what the input holds and how a check box stands, as the player left
//                                             them; nothing comes back
//   enter(focused)                            Enter: the command of the focused button, else the coup typed
//   key(focused, c)                           a character typed on a control: a digit or '-' on a button or check
//                                             box is the next coup's start: Focus(input), PassKey
//   undo(focused, inputCanUndo)               Ctrl+Z: UndoTyping while the input has typing of its own to undo,
//                                             else the last command taken back
//   click(control)                            a button clicked (mouse, Space): its command
//   clickNowhere()                            a click where no control lies: Focus(input)
//   menu(item)                                a menu item: its command, then Focus(input)
//   press(dialog, button, fieldTexts)         a button or the close box of a dialog, its fields as they stand
//   painted()                                 the window has painted what a reply's Redraw changed: the journal's
//                                             lines of its command are made durable now, off the time from Enter to
//                                             the repaint; JournalFailed. Every call that runs a command, and the
//                                             close, makes them durable first if the window has not said so yet.
//
//   step                                      the front end
//   Redraw                                    redraws every display from session().state (input, switches too)
//   Focus{control}                            puts the focus there (the input: its text selected when the focus
//                                             was elsewhere; a dialog's control: in that dialog)
//   SelectInput                               selects the input's whole text
//   PassKey                                   hands the key of key() on to the control it just focused
//   UndoTyping                                lets the input undo its own typing
//   ShowError{text}                           the error box, over the dialog on top or the main window; the steps
//                                             after it wait until it is closed
//   OpenDialog{dialog, texts, control}        shows the dialog over the others with these field texts (in tab
//                                             order) and the focus on that control
//   ShowFields{dialog, texts}                 writes the texts into the open dialog's fields
//   CloseDialog{dialog}                       hides the dialog
//   Started                                   the window's own part of the session start (on top, the date)
//   JournalFailed{text}                       a warning box: the journal stopped being written (said once)
//   ResumeRefused{text}                       a warning box: the journal does not resume; a new session begins
//   Refuse{text, exitCode}                    the program does not start: shows text (exit code 0: on standard
//                                             output, as --help), ends with exitCode
//   Close                                     the session ended: the window closes, the program ends
//
// A dialog of the engine opens inside a step of a command. A front end that can wait there (a nested event loop)
// gives the controller a Nested: the controller hands it the steps so far and waitWhileOpen(dialog) returns once a
// press has closed that dialog. A front end that cannot (a page) gives none: the call returns with OpenDialog, the
// command is undone, and each press in the dialog runs the command again from its start, with every answer given so
// far; the player sees the same dialogs, and the journal holds the same lines, as in a window that waited. No
// exception is thrown for it: the engine's step goes on with the close box and its rest is undone. While a dialog
// stands, the main window's calls answer nothing; standing() tells which dialogs stand, the one on top last.
//
// Wiring: WindowController controller(nested or nothing); Session session(controller or a port that hands the
// engine's calls on to it); controller.attach(session); then start(), show the window, activated().

#include "engine/session.h"
#include "layout/window_layout.h"
#include "script/dialog_answers.h"
#include "script/session_journal.h"
#include "script/session_runner.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantora::script {

struct Step
{
    enum class Kind : std::uint8_t {
        Redraw,
        Focus,
        SelectInput,
        PassKey,
        UndoTyping,
        ShowError,
        OpenDialog,
        ShowFields,
        CloseDialog,
        Started,
        JournalFailed,
        ResumeRefused,
        Refuse,
        Close,
    };
    Kind kind = Kind::Redraw;
    const layout::Control* control = nullptr; // Focus, OpenDialog: the control to focus
    Dialog dialog = Dialog::Info;             // OpenDialog, ShowFields, CloseDialog
    std::vector<std::string> texts{};         // OpenDialog, ShowFields: the fields' texts in tab order
    std::string text{};                       // ShowError, JournalFailed, ResumeRefused, Refuse
    int exitCode = 0;                         // Refuse

    friend bool operator==(const Step&, const Step&) = default;
};

// What the front end does after a call, in this order.
struct Reply
{
    std::vector<Step> steps;

    bool has(Step::Kind kind) const;
    friend bool operator==(const Reply&, const Reply&) = default;
};

// The program's options.
struct Options
{
    bool journal = true;                         // --no-journal: none
    bool resume = false;                         // --resume [FILE]
    std::optional<std::filesystem::path> file{}; // the journal to resume; none: the newest
};

class WindowController : public SessionPort
{
public:
    // What a front end with a nested event loop does inside a step, where a dialog waits or an error box must close.
    class Nested
    {
    public:
        virtual ~Nested() = default;
        // Carries out the steps at once, before the command goes on; an error box among them closes first.
        virtual void carryOut(const Reply& reply) = 0;
        // Runs the event loop until a CloseDialog of this dialog has been carried out.
        virtual void waitWhileOpen(Dialog dialog) = 0;
    };

    // nested: none for a front end that cannot wait inside a command.
    explicit WindowController(Nested* nested = nullptr);
    // The session the window shows; it may have another port (a test's), whose dialogs the controller then does not
    // see. Set once, before any call.
    void attach(Session& session);

    Session& session() { return *session_; }
    SessionRunner& runner() { return runner_; }
    // The states that Ctrl+Z takes back; a resumed session brings its own.
    TakeBack& kept() { return runner_.kept(); }
    // The journal the window writes to; start() sets the controller's own.
    void setJournal(SessionJournal* journal) { runner_.setJournal(journal); }
    // A command of a resumed session whose dialog waited when its program ended: activated() runs it again, its
    // dialogs answered as before, the outer ones shown as they stood.
    void setPending(PendingCommand pending);

    // The program's arguments after its name, those a toolkit takes for itself removed.
    static std::variant<Options, Reply> readArguments(std::span<const std::string> arguments, std::string_view version);
    Reply start(const Options& options, const std::filesystem::path& folder, std::string_view version);

    Reply activated();
    void typed(std::string_view text) { input_ = text; }
    void switched(const layout::Control& control, bool on);
    Reply enter(const layout::Control* focused);
    Reply key(const layout::Control* focused, char32_t typed);
    Reply undo(const layout::Control* focused, bool inputCanUndo);
    Reply click(const layout::Control& control);
    Reply clickNowhere();
    Reply menu(const layout::MenuItem& item);
    Reply press(Dialog dialog, DialogButton button, std::span<const std::string> fieldTexts);
    Reply painted();

    // The input of the main window's description.
    static const layout::Control& input();
    // Where each opening of a dialog puts the focus: the first control of its tab order.
    static const layout::Control& firstFocus(Dialog dialog);
    // The dialogs standing now, the one on top last.
    std::vector<Dialog> standing() const { return shownDialogs(); }

    // The engine's port, for the front end's port to hand its calls on to.
    DialogButton openDialog(Dialog dialog, Session& session) override;
    void showError(std::string_view message) override;
    void focusInput() override;
    void selectInput() override;

private:
    // A dialog of the running command: open for the player, or pressed again as it was answered before, shown only
    // once a dialog inside it waits.
    struct Opened
    {
        Dialog dialog;
        const layout::Control* focus;
        bool shown;
    };

    Reply run(const Command& command);
    Reply startSession();
    Reply runAgain();
    Reply waitForPress(const std::vector<Dialog>& before, bool pressed);
    void started();
    void finish();
    void add(Step step) { reply_.steps.push_back(std::move(step)); }
    void redraw();
    void journalWritten(bool written);
    // The lines of the commands before are durable before the next one is taken.
    void makeDurable();
    bool replaying() const { return !again_.empty(); }
    void show(Opened& opened);
    std::vector<Dialog> shownDialogs() const;
    void showChanges(const std::vector<Dialog>& before, bool pressedTop);
    std::vector<std::string> fieldTexts(Dialog dialog) const;

    Nested* nested_;
    Session* session_ = nullptr;
    SessionRunner runner_;
    SessionJournal journal_;
    Reply reply_;
    std::string input_;
    GameSwitches games_;
    bool activated_ = false;
    std::optional<Command> pending_;
    std::vector<Answer> pendingAnswers_;
    std::vector<Opened> open_; // from the outermost
    std::optional<DialogButton> closedBy_;
    DialogAnswers again_;
    // Without a nested loop, while a dialog waits: the command (none: the session start), the state it found and
    // the state when the dialog opened, the answers given so far, and those the journal does not hold yet.
    bool waiting_ = false;
    std::optional<Command> waitingCommand_;
    SessionState before_;
    SessionState atWait_;
    std::vector<Answer> given_;
    std::vector<Answer> unwritten_;
    bool abandoned_ = false;  // a dialog waits: the rest of the run is undone, whatever it asks
    bool focusAfter_ = false; // a menu command's: the focus goes into the input once it has run
};

} // namespace vantora::script
