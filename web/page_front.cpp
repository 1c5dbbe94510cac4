// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/page_front.h"

#include "engine/game_description.h"
#include "layout/accessible_names.h"

#include <cstddef>
#include <emscripten/val.h>
#include <variant>

namespace vantora::web {

namespace {

using emscripten::val;

// Joins the engine's session, the script runner and the journal to the page object that the module
// holds as its property "page". start() comes first: it resumes or begins a journal and hands it
// to the runner. After that, run() and takeBack() let the runner change the session, then render()
// sends the page the whole state and writeJournal() flushes the journal. Where a call to the page
// is awaited, the C++ code stands still until the page's promise is settled.
val page()
{
    return val::module_property("page");
}

std::string text(const NumberDisplay& display)
{
    return std::string(display.text());
}

} // namespace

// The session takes the port and the runner takes the session, so the members have to be declared
// in that order. The port gets its way back to this object only once they all exist.
PageFront::PageFront() : session_(port_), runner_(session_)
{
    port_.attach(*this);
}

void PageFront::start(const std::string& named)
{
    std::optional<std::filesystem::path> resumed;
    std::optional<script::PendingCommand> pending;
    if (!named.empty()) {
        const auto outcome = script::resumeSession(std::filesystem::path(Folder), std::filesystem::path(named),
                                                   session_, runner_.kept(), &pending);
        if (const auto* refusal = std::get_if<script::ResumeRefusal>(&outcome)) {
            // After the warning, resumed stays empty, so a new journal and a new session begin
            // below.
            page().call<val>("showWarning", refusal->message()).await();
        } else {
            resumed = std::get<std::filesystem::path>(outcome);
        }
    }
    journalOpen_ =
        resumed ? journal_.continueIn(*resumed) : journal_.startNew(std::filesystem::path(Folder), VANTORA_VERSION);
    // Play goes on without a journal: journalPath() is then empty and the page is not asked to
    // keep a file.
    if (!journalOpen_) {
        page().call<val>("showWarning", journal_.failure()).await();
    }
    runner_.setJournal(&journal_);
    // A resumed session has had its start; otherwise the start opens "Fiktiver Verlust" first.
    if (!session_.sessionStarted()) {
        runner_.takeLines();
        runner_.startSession();
        writeJournal();
    }
    render();
    // A resumed session whose page was closed while a dialog of a command waited goes on with that command.
    if (pending) {
        // The answers have to be with the runner before run() starts the command again.
        runner_.answerAgain(pending->answers);
        run(pending->command, session_.state.InputBox, session_.state.Games);
    }
}

void PageFront::run(const script::Command& command, std::string_view typed, const GameSwitches& games)
{
    // When the runner returns false, neither the page nor the journal is touched.
    if (!runner_.runFromWindow(command, typed, games)) {
        return;
    }
    render();
    writeJournal();
}

bool PageFront::takeBack()
{
    if (!runner_.takeBackFromWindow()) {
        return false;
    }
    render();
    writeJournal();
    return true;
}

std::string PageFront::journalPath() const
{
    return journalOpen_ ? journal_.path().string() : std::string();
}

void PageFront::writeJournal()
{
    // A failed flush is reported, but the page is still asked to keep the file, as journalOpen_
    // tells only whether the journal could be opened.
    if (!runner_.flush()) {
        page().call<val>("showWarning", journal_.failure()).await();
    }
    if (journalOpen_) {
        page().call<val>("keep", journal_.path().string()).await();
    }
}

void PageFront::dialogOpens()
{
    // The journal is brought up to date before the dialog waits for its answer, so that start()
    // can find the command pending if the page is closed meanwhile. Unlike run(), this does not
    // render.
    if (!runner_.dialogOpens()) {
        page().call<val>("showWarning", journal_.failure()).await();
    }
    if (journalOpen_) {
        page().call<val>("keep", journal_.path().string()).await();
    }
}

void PageFront::render() const
{
    const SessionState& st = session_.state;
    val shown = val::object();
    shown.set("input", st.InputBox);
    val games = val::array();
    for (const GameDescription& game : GameDescriptions) {
        // game.on is a pointer to a member, which picks this game's switch out of the state.
        games.call<void>("push", st.Games.*game.on);
    }
    shown.set("games", games);
    val history = val::array();
    for (const Coup coup : st.Display.HistoryColumn) {
        const HistoryCell cell = historyCell(coup);
        val item = val::object();
        item.set("text", std::string(cell.text.view()));
        // The number of the CellColour, whose colours description() lists as historyColours.
        item.set("colour", static_cast<int>(cell.colour));
        history.call<void>("push", item);
    }
    shown.set("history", history);
    val bets = val::array();
    for (std::size_t n = 0; n < st.BetSet.size(); ++n) {
        bets.call<void>("push", st.BetSet.test(n));
    }
    shown.set("bets", bets);
    shown.set("betsName", layout::betsName(st.BetSet));
    shown.set("coup", text(st.Display.CoupDisplay));
    // The rows of the bankroll panel, from the top.
    val bankroll = val::array();
    bankroll.call<void>("push", st.Display.StartBalanceDisplay);
    bankroll.call<void>("push", text(st.Display.StakeDisplay));
    bankroll.call<void>("push", text(st.Display.WinDisplay));
    bankroll.call<void>("push", text(st.Display.BalanceDisplay));
    shown.set("bankroll", bankroll);
    shown.set("canTakeBack", runner_.kept().size() > 0);
    // Not awaited, unlike the warnings and keep, so rendering does not suspend the C++ code.
    page().call<void>("render", shown);
}

} // namespace vantora::web
