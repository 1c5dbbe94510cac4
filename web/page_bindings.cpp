// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's script calls: the windows' description, for it to build its elements from, and the session, to
// which it hands what the player did and from which it gets the steps to carry out.

#include "engine/dialog_description.h"
#include "engine/game_description.h"
#include "layout/window_layout.h"
#include "script/command.h"
#include "web/page_session.h"

#include <algorithm>
#include <cstdio>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <span>
#include <string>

namespace vantora::web {

namespace {

using emscripten::val;

// Turns the layout's tables into plain JavaScript objects and registers what the script can call.
// description() is the root: it collects the menu, the panels, the dialogs and some single texts,
// and reaches place() and colour() through controls() and control(). Enumeration values leave as
// strings from a table or as integers, and pointers into a table leave as indexes, because the
// script has no use for an address. What is optional in a control is set only when the layout has
// it, so the script finds the property undefined otherwise.
val place(const layout::Rect& rect)
{
    val shown = val::object();
    shown.set("x", rect.x);
    shown.set("y", rect.y);
    shown.set("width", rect.width);
    shown.set("height", rect.height);
    return shown;
}

std::string colour(const layout::Colour& c)
{
    // Eight characters hold the hash sign, two hex digits for each of the three channels and the
    // closing null: 255, 0 and 128 give "#ff0080".
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", c.red, c.green, c.blue);
    return text.data();
}

val control(const layout::Control& c, std::span<const DialogField> fields)
{
    // The value of the enumeration is the index into these tables, so a reordered or added value
    // needs the same change here. at() stops on a value past the end instead of reading beyond the
    // table.
    static constexpr std::array<const char*, 5> Kinds{"text", "display", "field", "button", "checkBox"};
    static constexpr std::array<const char*, 3> Aligns{"left", "right", "centre"};
    val shown = val::object();
    shown.set("kind", Kinds.at(static_cast<std::size_t>(c.kind)));
    shown.set("name", std::string(c.name));
    shown.set("caption", std::string(c.caption));
    shown.set("place", place(c.place));
    if (c.font) {
        val font = val::object();
        font.set("face", c.font->face == layout::Face::Arial ? "arial" : "sansSerif");
        font.set("size", c.font->size);
        font.set("bold", c.font->bold);
        shown.set("font", font);
    }
    if (c.colour) {
        shown.set("colour", colour(*c.colour));
    }
    if (c.background) {
        shown.set("background", colour(*c.background));
    }
    shown.set("align", Aligns.at(static_cast<std::size_t>(c.align)));
    shown.set("top", c.top);
    shown.set("accessibleName", std::string(c.accessibleName));
    if (c.button) {
        shown.set("button", static_cast<int>(*c.button));
    }
    if (c.field != nullptr) {
        // The position in the dialog's list of fields: the second field gives 1. A field that is
        // not in the list would give the list's length, so the caller has to pass the list of the
        // dialog the control belongs to.
        shown.set("field", static_cast<int>(std::find(fields.begin(), fields.end(), c.field) - fields.begin()));
    }
    if (c.game != nullptr) {
        // c.game has to point into GameDescriptions, as the difference is its index there: a
        // pointer to the third game gives 2. PageFront::render() lists the switches of the games
        // in the same order, so the index fits that array too.
        shown.set("game", static_cast<int>(c.game - GameDescriptions.data()));
    }
    if (c.opens) {
        shown.set("opens", static_cast<int>(*c.opens));
    }
    // In the order of the values of c.does, like the tables above.
    static constexpr std::array<const char*, 6> Does{"nothing",    "playCoup",   "reset",
                                                     "openDialog", "switchGame", "takeBack"};
    shown.set("does", Does.at(static_cast<std::size_t>(c.does)));
    shown.set("number", c.number);
    return shown;
}

// Keeps the order of the layout. The empty default for fields suits the main window and its
// panels, whose controls are not numbered against a dialog's list.
val controls(std::span<const layout::Control> list, std::span<const DialogField> fields = {})
{
    val shown = val::array();
    for (const layout::Control& c : list) {
        shown.call<void>("push", control(c, fields));
    }
    return shown;
}

val panel(const layout::PanelLayout& p)
{
    val shown = val::object();
    shown.set("name", std::string(p.name));
    shown.set("accessibleName", std::string(p.accessibleName));
    shown.set("place", place(p.place));
    shown.set("controls", controls(p.controls));
    return shown;
}

// The menu bar: each item with its place ({top, item}; item -1 for one of the bar), by which the page names it to the
// session, and the page's file commands in the first menu, before its last item.
val menu()
{
    val bar = val::array();
    const auto items = layout::MainWindow.menu;
    for (std::size_t t = 0; t < items.size(); ++t) {
        const layout::MenuItem& item = items[t];
        val entry = val::object();
        entry.set("caption", std::string(item.caption));
        entry.set("top", static_cast<int>(t));
        entry.set("item", -1);
        // Tells only whether opens is set, whereas control() passes its value as a number.
        entry.set("opens", item.opens.has_value());
        entry.set("accessibleName", std::string(item.accessibleName));
        val sub = val::array();
        for (std::size_t i = 0; i < item.items.size(); ++i) {
            if (i + 1 == item.items.size()) {
                for (const auto& [action, text] : PageSession::FileCommands) {
                    // These entries carry an action and neither top nor item. The layout's item
                    // after them keeps its own index, so its position in the array no longer
                    // equals its item number: with three items and two file commands, the last one
                    // stands at position 4 but still has item 2.
                    val own = val::object();
                    own.set("caption", std::string(text));
                    own.set("action", std::string(action));
                    sub.call<void>("push", own);
                }
            }
            val e = val::object();
            e.set("caption", std::string(item.items[i].caption));
            e.set("top", static_cast<int>(t));
            e.set("item", static_cast<int>(i));
            e.set("opens", item.items[i].opens.has_value());
            sub.call<void>("push", e);
        }
        entry.set("items", sub);
        bar.call<void>("push", entry);
    }
    return bar;
}

// The windows' description as the page builds from it: the main window, the seven dialogs, the games' captions.
val description()
{
    const layout::MainWindowLayout& main = layout::MainWindow;
    val window = val::object();
    window.set("caption", std::string(main.caption));
    window.set("outer", place(main.outer));
    window.set("menu", menu());
    window.set("controls", controls(main.controls));
    window.set("permanence", panel(main.permanence));
    window.set("grid", panel(main.grid));
    window.set("bankroll", panel(main.bankroll));
    window.set("date", control(main.date, {}));
    val dialogs = val::array();
    for (const layout::DialogLayout& d : layout::DialogLayouts) {
        val dialog = val::object();
        dialog.set("dialog", static_cast<int>(d.dialog));
        dialog.set("caption", std::string(caption(d.dialog)));
        dialog.set("outer", place(d.outer));
        // The controls get the field list of their own dialog, against which control() numbers
        // them.
        dialog.set("controls", controls(d.controls, fieldsOf(d.dialog)));
        dialog.set("description", layout::descriptionOf(d));
        dialogs.call<void>("push", dialog);
    }
    val shown = val::object();
    shown.set("window", window);
    shown.set("dialogs", dialogs);
    shown.set("closeBox", static_cast<int>(DialogButton::CloseBox));
    shown.set("journalSuffix", std::string(script::SessionJournal::Suffix));
    shown.set("folder", std::string(PageSession::Folder));
    shown.set("version", std::string(VANTORA_VERSION));
    shown.set("applicationTitle", std::string(PageSession::ApplicationTitle));
    shown.set("okCaption", std::string(describe(DialogButton::Ok).caption));
    shown.set("closeCaption", std::string(describe(DialogButton::Schliessen).caption));
    val colours = val::array();
    // PageFront::render() sends the colour of a history cell as the integer value of its
    // CellColour. For that number to serve as an index into this array, the order here has to
    // follow the values of the enumeration.
    for (const CellColour c : {CellColour::Black, CellColour::Red, CellColour::Lime}) {
        colours.call<void>("push", colour(layout::colourOf(c)));
    }
    shown.set("historyColours", colours);
    val takeBack = control(PageSession::TakeBack, {});
    // Added after control() has built the object, as the layout's controls have no such property.
    takeBack.set("index", PageSession::TakeBackIndex);
    shown.set("takeBack", takeBack);
    return shown;
}

// Gives the script the journal's own wording for a path that it supplies, so that the text is kept
// in one place.
std::string inUseMessage(const std::string& path)
{
    return script::SessionJournal::inUseMessage(path);
}

// Like inUseMessage(), but the script also supplies the reason.
std::string storageFailure(const std::string& path, const std::string& reason)
{
    return script::SessionJournal::failureMessage(path, reason);
}

} // namespace

} // namespace vantora::web

// The strings are the names the script calls by, so a change to one of them needs the same change
// there. The script creates a PageSession with new; embind leaves it to the script to release such
// an object with delete().
EMSCRIPTEN_BINDINGS(vantora_page)
{
    using vantora::web::PageSession;
    emscripten::function("description", &vantora::web::description);
    emscripten::function("inUseMessage", &vantora::web::inUseMessage);
    emscripten::function("storageFailure", &vantora::web::storageFailure);
    emscripten::class_<PageSession>("PageSession")
        .constructor<>()
        .function("start", &PageSession::start)
        .function("typed", &PageSession::typed)
        .function("switched", &PageSession::switched)
        .function("enter", &PageSession::enter)
        .function("key", &PageSession::key)
        .function("undo", &PageSession::undo)
        .function("click", &PageSession::click)
        .function("clickNowhere", &PageSession::clickNowhere)
        .function("menu", &PageSession::menu)
        .function("press", &PageSession::press)
        .function("tap", &PageSession::tap)
        .function("journalPath", &PageSession::journalPath);
}
