// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/page_session.h"

#include "engine/game_description.h"
#include "layout/accessible_names.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace vantora::web {

namespace {

using emscripten::val;
using Kind = script::Step::Kind;

// The place of a word here is the numeric value of its script::Step::Kind, by which shown() looks
// it up, so the order has to follow that enum. A kind put in between without its word shifts the
// words after it, and at() rejects a value past the last.
constexpr std::array<const char*, 14> StepNames{
    "redraw",     "focus",       "selectInput", "passKey",       "undoTyping",    "showError", "openDialog",
    "showFields", "closeDialog", "started",     "journalFailed", "resumeRefused", "refuse",    "close",
};

val texts(const std::vector<std::string>& list)
{
    val shown = val::array();
    for (const std::string& text : list) {
        shown.call<void>("push", text);
    }
    return shown;
}

std::string text(const NumberDisplay& display)
{
    return std::string(display.text());
}

// Null means no control: -1 and any other index outside the main window's list give it. The
// pointers lead to the description's own entries, not to copies, which control() relies on to turn
// them back into places.
const layout::Control* mainControl(int index)
{
    const auto controls = layout::MainWindow.controls;
    if (index == PageSession::TakeBackIndex) {
        return &PageSession::TakeBack;
    }
    return index >= 0 && static_cast<std::size_t>(index) < controls.size() ? &controls[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

// A value shown in each row of the bankroll panel: a display between its caption and its unit.
const std::size_t BankrollRows = static_cast<std::size_t>(
    std::count_if(layout::MainWindow.bankroll.controls.begin(), layout::MainWindow.bankroll.controls.end(),
                  [](const layout::Control& c) { return c.kind == layout::Kind::Display; }));

} // namespace

// controller_ is declared before session_ and so is already built when the session is given it;
// the controller gets the session in return only here, before any call can need it.
PageSession::PageSession() : session_(controller_)
{
    controller_.attach(session_);
}

val PageSession::start(const std::string& named)
{
    script::Options options;
    if (!named.empty()) {
        options.resume = true;
        options.file = std::filesystem::path(named);
    }
    script::Reply reply = controller_.start(options, std::filesystem::path(Folder), VANTORA_VERSION);
    // A refused start is not followed by the activation, so the page gets the refusal's steps
    // alone. Otherwise the activation's steps are put behind those of the start, and the page
    // works through one list.
    if (!reply.has(Kind::Refuse)) {
        const script::Reply activated = controller_.activated();
        reply.steps.insert(reply.steps.end(), activated.steps.begin(), activated.steps.end());
    }
    return shown(reply);
}

void PageSession::switched(int control, bool on)
{
    if (const layout::Control* box = mainControl(control)) {
        controller_.switched(*box, on);
    }
}

val PageSession::enter(int focused)
{
    return shown(controller_.enter(mainControl(focused)));
}

// In UTF-8 a character outside ASCII takes two bytes or more, so it goes on as U'\0', as do an
// empty text and a longer one such as "Enter".
val PageSession::key(int focused, const std::string& typed)
{
    // One character as the keyboard gives it; the controller looks only at digits and the minus sign.
    return shown(controller_.key(mainControl(focused), typed.size() == 1 ? static_cast<char32_t>(typed[0]) : U'\0'));
}

val PageSession::undo(int focused, bool inputCanUndo)
{
    return shown(controller_.undo(mainControl(focused), inputCanUndo));
}

val PageSession::click(int control)
{
    const layout::Control* clicked = mainControl(control);
    // An index that names no control gives an empty reply, so the page still receives a list, one
    // without steps.
    return shown(clicked != nullptr ? controller_.click(*clicked) : script::Reply{});
}

val PageSession::clickNowhere()
{
    return shown(controller_.clickNowhere());
}

val PageSession::menu(int top, int item)
{
    const auto bar = layout::MainWindow.menu;
    if (top < 0 || static_cast<std::size_t>(top) >= bar.size()) {
        return shown({});
    }
    const layout::MenuItem& menu = bar[static_cast<std::size_t>(top)];
    // A negative item stands for the menu itself: (0, -1) passes on the first menu, (0, 0) the
    // first item in it.
    if (item < 0) {
        return shown(controller_.menu(menu));
    }
    if (static_cast<std::size_t>(item) >= menu.items.size()) {
        return shown({});
    }
    return shown(controller_.menu(menu.items[static_cast<std::size_t>(item)]));
}

// The button is a place in ButtonDescriptions, not the enum's value. Dialogs reach the page as
// enum values through shown() but are taken here as places in AllDialogs, so that list has to keep
// the enum's order.
val PageSession::press(int dialog, int button, const val& fieldTexts)
{
    if (dialog < 0 || static_cast<std::size_t>(dialog) >= AllDialogs.size() || button < 0 ||
        static_cast<std::size_t>(button) >= ButtonDescriptions.size()) {
        return shown({});
    }
    std::vector<std::string> typed;
    const auto count = fieldTexts["length"].as<std::size_t>();
    for (std::size_t i = 0; i < count; ++i) {
        typed.push_back(fieldTexts[i].as<std::string>());
    }
    return shown(controller_.press(AllDialogs[static_cast<std::size_t>(dialog)],
                                   ButtonDescriptions[static_cast<std::size_t>(button)].button, typed));
}

val PageSession::tap(int number)
{
    if (number < 0 || number >= NumberCount) {
        return shown({});
    }
    controller_.typed(layout::detail::numberText(number));
    // The number takes the same way as one typed and entered, with the input as the focused
    // control whatever holds the focus in the page.
    return shown(controller_.enter(&script::WindowController::input()));
}

std::string PageSession::journalPath()
{
    const script::SessionJournal* journal = controller_.runner().journal();
    // A journal that has failed counts as none, since nothing more should be expected in its file.
    return journal != nullptr && !journal->failed() ? journal->path().string() : std::string();
}

// A control of the description as the page finds its element: {window: index} in the main window's list, or
// {dialog, index} in a dialog's.
val PageSession::control(const layout::Control* c) const
{
    val found = val::object();
    // The place comes from the address: the third entry of a list gives 2. A control equal in
    // content but stored elsewhere is not found and gives -1, as null does.
    const auto in = [c](std::span<const layout::Control> list) -> int {
        return c >= list.data() && c < list.data() + list.size() ? static_cast<int>(c - list.data()) : -1;
    };
    if (const int i = in(layout::MainWindow.controls); i >= 0) {
        found.set("window", i);
        return found;
    }
    for (const layout::DialogLayout& d : layout::DialogLayouts) {
        if (const int i = in(d.controls); i >= 0) {
            found.set("dialog", static_cast<int>(d.dialog));
            found.set("index", i);
        }
    }
    // Still empty when the control is null or stands in none of the lists.
    return found;
}

val PageSession::shown(const script::Reply& reply)
{
    val steps = val::array();
    for (const script::Step& s : reply.steps) {
        val shownStep = val::object();
        shownStep.set("kind", StepNames.at(static_cast<std::size_t>(s.kind)));
        switch (s.kind) {
        case Kind::Redraw:
            // The state is read now, after the controller has finished, so several redraws in one
            // reply all carry the same, final state.
            shownStep.set("state", state());
            break;
        case Kind::Focus:
            shownStep.set("control", control(s.control));
            break;
        case Kind::OpenDialog:
            shownStep.set("control", control(s.control));
            // An opening dialog needs its number and texts as well, just as the two kinds below
            // do.
            [[fallthrough]];
        case Kind::ShowFields:
        case Kind::CloseDialog:
            shownStep.set("dialog", static_cast<int>(s.dialog));
            shownStep.set("texts", texts(s.texts));
            break;
        case Kind::ShowError:
        case Kind::JournalFailed:
        case Kind::ResumeRefused:
        case Kind::Refuse:
            shownStep.set("text", s.text);
            break;
        // The remaining kinds say all by their name and carry nothing else.
        default:
            break;
        }
        steps.call<void>("push", shownStep);
    }
    return steps;
}

// Builds the whole picture anew each time, so the page needs no memory of an earlier one. The
// lists go by place and carry no keys, so their order is part of what the page relies on.
val PageSession::state()
{
    const SessionState& st = session_.state;
    val shownState = val::object();
    shownState.set("input", std::string(st.InputBox.view()));
    val games = val::array();
    for (const GameDescription& game : GameDescriptions) {
        games.call<void>("push", st.Games.*game.on);
    }
    shownState.set("games", games);
    val history = val::array();
    for (const Coup coup : st.Display.HistoryColumn) {
        const HistoryCell cell = historyCell(coup);
        val item = val::object();
        item.set("text", std::string(cell.text.view()));
        item.set("colour", static_cast<int>(cell.colour));
        history.call<void>("push", item);
    }
    shownState.set("history", history);
    val bets = val::array();
    // One flag for each place of the set: with only 0 and 2 set, the list begins true, false,
    // true, false.
    for (std::size_t n = 0; n < st.BetSet.size(); ++n) {
        bets.call<void>("push", st.BetSet.test(n));
    }
    shownState.set("bets", bets);
    shownState.set("betsName", layout::betsName(st.BetSet));
    shownState.set("coup", text(st.Display.CoupDisplay));
    // The rows of the bankroll panel, from the top.
    val bankroll = val::array();
    for (std::size_t row = 0; row < BankrollRows; ++row) {
        bankroll.call<void>("push", layout::bankrollValue(st.Display, row));
    }
    shownState.set("bankroll", bankroll);
    shownState.set("canTakeBack", controller_.runner().kept().size() > 0);
    return shownState;
}

} // namespace vantora::web
