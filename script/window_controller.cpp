// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/window_controller.h"

#include <algorithm>
#include <utility>

namespace vantora::script {

namespace {

using Kind = Step::Kind;

Step step(Kind kind)
{
    return Step{.kind = kind};
}

Step withText(Kind kind, std::string text)
{
    return Step{.kind = kind, .text = std::move(text)};
}

// The control of a dialog's description that is this button.
const layout::Control* buttonControl(Dialog dialog, DialogButton button)
{
    for (const layout::Control& control : layout::layoutOf(dialog).controls) {
        if (control.button == button) {
            return &control;
        }
    }
    return nullptr;
}

DialogFields fieldsFrom(const Answer& answer)
{
    DialogFields fields;
    const auto of = fieldsOf(answer.dialog);
    for (std::size_t i = 0; i < of.size() && i < answer.texts.size(); ++i) {
        fields.*of[i] = answer.texts[i];
    }
    return fields;
}

constexpr std::string_view Usage = "vantora [--no-journal] [--resume [DATEI]]";

std::string helpText()
{
    return "Aufruf: " + std::string(Usage) +
           "\n\n"
           "  --no-journal      Keine Sitzung mitschreiben.\n"
           "  --resume [DATEI]  Die letzte mitgeschriebene Sitzung fortsetzen, oder die der angegebenen Datei.\n"
           "  -h, --help        Diese Hilfe.\n"
           "  -v, --version     Die Version.\n";
}

Reply refusal(std::string text, int exitCode)
{
    Step refuse = withText(Kind::Refuse, std::move(text));
    refuse.exitCode = exitCode;
    return Reply{{std::move(refuse)}};
}

} // namespace

bool Reply::has(Step::Kind kind) const
{
    return std::any_of(steps.begin(), steps.end(), [kind](const Step& s) { return s.kind == kind; });
}

WindowController::WindowController(Nested* nested) : nested_(nested) {}

void WindowController::attach(Session& session)
{
    session_ = &session;
    runner_.attach(session);
    input_ = session.state.InputBox;
    games_ = session.state.Games;
}

void WindowController::setPending(PendingCommand pending)
{
    again_.clear();
    for (const Answer& answer : pending.answers) {
        again_.push(answer);
    }
    pendingAnswers_ = std::move(pending.answers);
    pending_ = std::move(pending.command);
}

const layout::Control& WindowController::input()
{
    static const layout::Control& found =
        *std::find_if(layout::MainWindow.controls.begin(), layout::MainWindow.controls.end(),
                      [](const layout::Control& control) { return control.does == layout::Does::PlayCoup; });
    return found;
}

const layout::Control& WindowController::firstFocus(Dialog dialog)
{
    const auto controls = layout::layoutOf(dialog).controls;
    // Every dialog has a button; the first field or button is the first of its tab order.
    return *std::find_if(controls.begin(), controls.end(), [](const layout::Control& control) {
        return control.kind == layout::Kind::Field || control.kind == layout::Kind::Button;
    });
}

std::variant<Options, Reply> WindowController::readArguments(std::span<const std::string> arguments,
                                                             std::string_view version)
{
    Options options;
    std::vector<std::string_view> files;
    for (const std::string& argument : arguments) {
        if (argument == "--no-journal") {
            options.journal = false;
        } else if (argument == "--resume") {
            options.resume = true;
        } else if (argument == "-h" || argument == "--help" || argument == "-?") {
            return refusal(helpText(), 0);
        } else if (argument == "-v" || argument == "--version") {
            return refusal("vantora " + std::string(version) + "\n", 0);
        } else if (argument.starts_with('-') && argument != "-") {
            return refusal("Unbekannte Option '" + argument + "'.\n" + helpText(), 2);
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() > 1 || (!files.empty() && !options.resume)) {
        return refusal(helpText(), 2);
    }
    if (!files.empty()) {
        // Read as UTF-8 on every system, as the front ends hand the arguments over.
        const std::string_view file = files.front();
        options.file = std::filesystem::path(std::u8string(file.begin(), file.end()));
    }
    return options;
}

Reply WindowController::start(const Options& options, const std::filesystem::path& folder, std::string_view version)
{
    reply_ = {};
    // A resumed session goes on in its own journal; a journal that does not replay is left as it is.
    std::optional<std::filesystem::path> resumed;
    std::optional<PendingCommand> pending;
    if (options.resume) {
        const auto outcome = resumeSession(folder, options.file, *session_, kept(), &pending);
        const auto* refused = std::get_if<ResumeRefusal>(&outcome);
        if (refused != nullptr && refused->inUse) {
            // One window per journal, resumed or new: a second one would write its commands between the first one's.
            reply_.steps.push_back(refusal(refused->message(), 1).steps.front());
            return std::exchange(reply_, {});
        }
        if (refused != nullptr) {
            add(withText(Kind::ResumeRefused, refused->message()));
        } else {
            resumed = std::get<std::filesystem::path>(outcome);
        }
    }
    if (options.journal) {
        const bool opened = resumed ? journal_.continueIn(*resumed) : journal_.startNew(folder, version);
        if (!opened && journal_.inUse()) {
            // One window per journal: a second one would write its own commands between the first one's.
            reply_.steps.push_back(refusal(journal_.failure(), 1).steps.front());
            return std::exchange(reply_, {});
        }
        if (!opened) {
            add(withText(Kind::JournalFailed, journal_.failure()));
        }
        runner_.setJournal(&journal_);
    }
    if (resumed && pending) {
        // The command whose dialog waited when the program ended runs again, its dialogs answered as before, up to
        // the one that waited, which opens again.
        setPending(*std::move(pending));
    }
    redraw();
    return std::exchange(reply_, {});
}

void WindowController::switched(const layout::Control& control, bool on)
{
    if (control.game != nullptr) {
        games_.*control.game->on = on;
    }
}

void WindowController::redraw()
{
    add(step(Kind::Redraw));
    // The front end shows the state's input and switches, which the next command finds there.
    input_ = session_->state.InputBox;
    games_ = session_->state.Games;
}

void WindowController::journalWritten(bool written)
{
    // The journal says only once that it failed: its first failure is the only write that returns false.
    if (!written) {
        add(withText(Kind::JournalFailed, runner_.journal()->failure()));
    }
}

void WindowController::makeDurable()
{
    if (SessionJournal* journal = runner_.journal()) {
        journalWritten(journal->makeDurable());
    }
}

Reply WindowController::painted()
{
    // A window with a nested loop paints while a dialog of a running command waits, whose steps are kept here.
    Reply outer = std::exchange(reply_, {});
    makeDurable();
    return std::exchange(reply_, std::move(outer));
}

Reply WindowController::activated()
{
    if (activated_ || waiting_) {
        return {};
    }
    activated_ = true;
    reply_ = {};
    // A resumed session has had its start; otherwise the start opens "Fiktiver Verlust" first.
    if (!session_->sessionStarted()) {
        return startSession();
    }
    add(step(Kind::Started));
    redraw();
    // A resumed session whose program ended while a dialog of a command waited goes on with that command.
    if (pending_) {
        Reply started = std::exchange(reply_, {});
        Reply ran = run(*std::exchange(pending_, std::nullopt));
        started.steps.insert(started.steps.end(), ran.steps.begin(), ran.steps.end());
        return started;
    }
    return std::exchange(reply_, {});
}

Reply WindowController::startSession()
{
    runner_.takeLines();
    if (nested_ == nullptr) {
        waitingCommand_.reset();
        before_ = session_->state;
        given_.clear();
        unwritten_.clear();
        abandoned_ = false;
    }
    runner_.startSession();
    if (abandoned_) {
        return waitForPress({}, false);
    }
    started();
    return std::exchange(reply_, {});
}

Reply WindowController::run(const Command& command)
{
    reply_ = {};
    if (waiting_ || !session_->sessionStarted() || session_->ended()) {
        return {};
    }
    makeDurable();
    runner_.takeLines();
    runner_.typeInput(input_);
    runner_.run(Command::games(games_));
    if (nested_ != nullptr) {
        // The answers of the command's dialogs are noted as they are pressed, before the command's own line.
        runner_.run(command);
        finish();
        return std::exchange(reply_, {});
    }
    waitingCommand_ = command;
    before_ = session_->state;
    // A resumed command's answers, in the journal already, are given again at every run.
    given_ = std::exchange(pendingAnswers_, {});
    unwritten_.clear();
    abandoned_ = false;
    runner_.run(command, false);
    if (abandoned_) {
        return waitForPress({}, false);
    }
    if (!session_->ended()) {
        kept().keep(before_);
    }
    finish();
    return std::exchange(reply_, {});
}

void WindowController::finish()
{
    redraw();
    journalWritten(runner_.flush());
    // A "Beenden" ends the program once the command has run to its end, its lines durable.
    if (session_->ended()) {
        makeDurable();
        add(step(Kind::Close));
    }
}

Reply WindowController::waitForPress(const std::vector<Dialog>& before, bool pressed)
{
    // What the run did after the dialog opened is undone; the page shows the state as the dialog found it.
    waiting_ = true;
    session_->state = atWait_;
    runner_.takeLines();
    redraw();
    showChanges(before, pressed);
    return std::exchange(reply_, {});
}

void WindowController::started()
{
    journalWritten(runner_.flush());
    add(step(Kind::Started));
    redraw();
}

Reply WindowController::runAgain()
{
    const std::vector<Dialog> before = shownDialogs();
    open_.clear();
    again_.clear();
    for (const Answer& answer : given_) {
        again_.push(answer);
    }
    abandoned_ = false;
    runner_.takeLines();
    for (const Answer& answer : unwritten_) {
        runner_.notePress(answer.dialog, fieldsFrom(answer), answer.button);
    }
    if (waitingCommand_) {
        session_->state = before_;
        runner_.run(*waitingCommand_, false);
    } else {
        session_->restart(before_);
        runner_.startSession();
    }
    again_.clear();
    if (abandoned_) {
        return waitForPress(before, true);
    }
    waiting_ = false;
    showChanges(before, true);
    if (waitingCommand_) {
        if (!session_->ended()) {
            kept().keep(before_);
        }
        finish();
        if (std::exchange(focusAfter_, false) && !session_->ended()) {
            add(Step{.kind = Kind::Focus, .control = &input()});
        }
    } else {
        started();
    }
    return std::exchange(reply_, {});
}

std::vector<Dialog> WindowController::shownDialogs() const
{
    std::vector<Dialog> shown;
    for (const Opened& opened : open_) {
        if (opened.shown) {
            shown.push_back(opened.dialog);
        }
    }
    return shown;
}

void WindowController::showChanges(const std::vector<Dialog>& before, bool pressedTop)
{
    std::size_t same = 0;
    while (same < before.size() && same < open_.size() && before[same] == open_[same].dialog) {
        open_[same].shown = true; // stands already
        ++same;
    }
    for (std::size_t i = before.size(); i > same; --i) {
        add(Step{.kind = Kind::CloseDialog, .dialog = before[i - 1]});
    }
    for (std::size_t i = same; i < open_.size(); ++i) {
        open_[i].shown = true;
        add(Step{.kind = Kind::OpenDialog,
                 .control = open_[i].focus,
                 .dialog = open_[i].dialog,
                 .texts = fieldTexts(open_[i].dialog)});
    }
    // A press that failed leaves its dialog open with the texts its fields now hold.
    if (pressedTop && same == open_.size() && same == before.size() && same > 0) {
        add(Step{.kind = Kind::ShowFields, .dialog = open_.back().dialog, .texts = fieldTexts(open_.back().dialog)});
    }
}

Reply WindowController::enter(const layout::Control* focused)
{
    // Enter is the window's default command, except on a button, which takes it for itself.
    if (focused != nullptr && focused->kind == layout::Kind::Button) {
        return click(*focused);
    }
    return run(Command::coup(input_));
}

Reply WindowController::key(const layout::Control* focused, char32_t typed)
{
    // A digit or a minus sign typed while a button or a check box has the focus (after "Hub ein", after a click on a
    // game's box) is the start of the next coup: it goes into the input, which takes the focus and with it replaces
    // what it held. Space and Enter keep their meaning there.
    const bool startsCoup = (typed >= U'0' && typed <= U'9') || typed == U'-';
    if (!startsCoup || focused == nullptr ||
        (focused->kind != layout::Kind::Button && focused->kind != layout::Kind::CheckBox)) {
        return {};
    }
    return Reply{{Step{.kind = Kind::Focus, .control = &input()}, step(Kind::PassKey)}};
}

Reply WindowController::undo(const layout::Control* focused, bool inputCanUndo)
{
    // Ctrl+Z in the input undoes its own typing first, as in any text field; with nothing of its own left to undo it
    // takes back the last command.
    if (focused == &input() && inputCanUndo) {
        return Reply{{step(Kind::UndoTyping)}};
    }
    reply_ = {};
    if (waiting_ || !session_->sessionStarted() || session_->ended()) {
        return {};
    }
    makeDurable();
    runner_.takeLines();
    if (!runner_.run(Command::undo())) {
        return std::exchange(reply_, {});
    }
    redraw();
    journalWritten(runner_.flush());
    return std::exchange(reply_, {});
}

Reply WindowController::click(const layout::Control& control)
{
    switch (control.does) {
    case layout::Does::Reset:
        return run(Command::reset());
    case layout::Does::OpenDialog:
        return control.opens ? run(Command::open(*control.opens)) : Reply{};
    case layout::Does::TakeBack:
        return undo(nullptr, false);
    case layout::Does::PlayCoup:
    case layout::Does::SwitchGame:
    case layout::Does::Nothing:
        break;
    }
    return {};
}

Reply WindowController::clickNowhere()
{
    return Reply{{Step{.kind = Kind::Focus, .control = &input()}}};
}

Reply WindowController::menu(const layout::MenuItem& item)
{
    if (!item.opens || waiting_) {
        return {};
    }
    Reply reply = run(Command::open(*item.opens));
    // Chosen by the keyboard, the command would leave the focus in the menu bar, which would take the next coup's
    // digits and let its Enter run a cycle on an empty input; after the dialog the focus is in the input, as after a
    // click.
    if (waiting_) {
        focusAfter_ = true;
    } else if (!reply.has(Kind::Close)) {
        reply.steps.push_back(Step{.kind = Kind::Focus, .control = &input()});
    }
    return reply;
}

Reply WindowController::press(Dialog dialog, DialogButton button, std::span<const std::string> fieldTexts)
{
    if (open_.empty() || open_.back().dialog != dialog || !open_.back().shown) {
        return {};
    }
    if (nested_ == nullptr) {
        if (!waiting_) {
            return {};
        }
        reply_ = {};
        makeDurable();
        Answer answer{dialog, {fieldTexts.begin(), fieldTexts.end()}, button};
        answer.texts.resize(fieldsOf(dialog).size());
        given_.push_back(answer);
        unwritten_.push_back(std::move(answer));
        return runAgain();
    }
    // The command that opened the dialog waits inside the engine; this press runs inside it.
    Reply outer = std::exchange(reply_, {});
    for (std::size_t i = 0; i < fieldTexts.size(); ++i) {
        session_->typeField(dialog, i, fieldTexts[i]);
    }
    runner_.notePress(dialog, session_->state.Fields, button);
    if (session_->press(dialog, button)) {
        closedBy_ = button;
        open_.pop_back();
        add(Step{.kind = Kind::CloseDialog, .dialog = dialog});
    } else {
        add(Step{.kind = Kind::ShowFields, .dialog = dialog, .texts = this->fieldTexts(dialog)});
    }
    return std::exchange(reply_, std::move(outer));
}

std::vector<std::string> WindowController::fieldTexts(Dialog dialog) const
{
    std::vector<std::string> texts;
    for (const DialogField field : fieldsOf(dialog)) {
        texts.push_back((session_->state.Fields.*field).text());
    }
    return texts;
}

DialogButton WindowController::openDialog(Dialog dialog, Session& session)
{
    if (abandoned_) {
        return DialogButton::CloseBox;
    }
    // Answered before (before the program ended, or before the page ran the command again): pressed again as it
    // was, unseen unless a dialog inside it waits, and in the journal already. A press that failed then is followed
    // by the next answer given to the same dialog.
    bool answered = false;
    while (const auto button = again_.take(dialog, session)) {
        if (!answered) {
            open_.push_back({dialog, buttonControl(dialog, *button), false});
            answered = true;
        } else {
            open_.back().focus = buttonControl(dialog, *button);
        }
        const std::size_t depth = open_.size();
        const bool closes = session.press(dialog, *button);
        if (abandoned_) {
            return DialogButton::CloseBox; // a dialog inside it waits
        }
        if (closes) {
            if (open_[depth - 1].shown && nested_ != nullptr) {
                add(Step{.kind = Kind::CloseDialog, .dialog = dialog});
            }
            open_.resize(depth - 1);
            return *button;
        }
    }
    // The dialog waits for the player.
    if (answered) {
        open_.back().focus = &firstFocus(dialog);
    } else {
        open_.push_back({dialog, &firstFocus(dialog), false});
        journalWritten(runner_.dialogOpens());
        if (nested_ == nullptr && waitingCommand_) {
            unwritten_.clear();
        }
    }
    if (nested_ == nullptr) {
        // The run ends here: what it does after this dialog closes is undone, and the page shows the state so far.
        abandoned_ = true;
        atWait_ = session.state;
        return DialogButton::CloseBox;
    }
    // The main window shows how far the running command has come while the dialog waits, beneath every dialog still
    // open inside which it opened.
    add(step(Kind::Redraw));
    for (Opened& opened : open_) {
        if (!opened.shown) {
            opened.shown = true;
            add(Step{.kind = Kind::OpenDialog,
                     .control = opened.focus,
                     .dialog = opened.dialog,
                     .texts = fieldTexts(opened.dialog)});
        }
    }
    nested_->carryOut(std::exchange(reply_, {}));
    closedBy_.reset();
    nested_->waitWhileOpen(dialog);
    if (!open_.empty() && open_.back().dialog == dialog) {
        // The loop ended without a press that closed it (the program quits).
        open_.pop_back();
    }
    return closedBy_.value_or(DialogButton::CloseBox);
}

void WindowController::showError(std::string_view message)
{
    // An error that a press answered again gave before is not shown again.
    if (replaying() || abandoned_) {
        return;
    }
    if (nested_ != nullptr) {
        // What ran before the failure stays done, and the main window shows it while the message waits.
        add(step(Kind::Redraw));
        add(withText(Kind::ShowError, std::string(message)));
        nested_->carryOut(std::exchange(reply_, {}));
        return;
    }
    add(withText(Kind::ShowError, std::string(message)));
}

void WindowController::focusInput()
{
    // Without a nested loop, a run again repeats what the first run did before the dialog, which stands now.
    if (nested_ != nullptr || (!replaying() && !abandoned_)) {
        add(Step{.kind = Kind::Focus, .control = &input()});
    }
}

void WindowController::selectInput()
{
    if (nested_ != nullptr || (!replaying() && !abandoned_)) {
        add(step(Kind::SelectInput));
    }
}

} // namespace vantora::script
