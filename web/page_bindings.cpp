// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's script calls: the windows' description, for it to build its elements from, and the commands of
// the player, which may wait for the page's dialogs and so are called as asynchronous functions of the module.

#include "engine/dialog_description.h"
#include "engine/game_description.h"
#include "layout/window_layout.h"
#include "script/command.h"
#include "web/page_front.h"

#include <algorithm>
#include <cstdio>
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>
#include <span>
#include <string>

namespace vantora::web {

namespace {

using emscripten::val;

PageFront& front()
{
    static PageFront page;
    return page;
}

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
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", c.red, c.green, c.blue);
    return text.data();
}

val control(const layout::Control& c, std::span<const DialogField> fields)
{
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
        shown.set("field", static_cast<int>(std::find(fields.begin(), fields.end(), c.field) - fields.begin()));
    }
    if (c.game != nullptr) {
        shown.set("game", static_cast<int>(c.game - GameDescriptions.data()));
    }
    if (c.opens) {
        shown.set("opens", static_cast<int>(*c.opens));
    }
    shown.set("number", c.number);
    return shown;
}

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

val menu(std::span<const layout::MenuItem> items, bool top = true)
{
    val shown = val::array();
    for (const layout::MenuItem& item : items) {
        // The page's file commands stand in the first menu, before its last item.
        if (!top && &item == &items.back()) {
            for (const auto& [action, text] : PageFront::FileCommands) {
                val entry = val::object();
                entry.set("caption", std::string(text));
                entry.set("action", std::string(action));
                entry.set("items", val::array());
                shown.call<void>("push", entry);
            }
        }
        val entry = val::object();
        entry.set("caption", std::string(item.caption));
        if (item.opens) {
            entry.set("opens", static_cast<int>(*item.opens));
        }
        entry.set("items", menu(item.items, false));
        entry.set("accessibleName", std::string(item.accessibleName));
        shown.call<void>("push", entry);
    }
    return shown;
}

// The windows' description as the page builds from it: the main window, the seven dialogs, the games' captions.
val description()
{
    const layout::MainWindowLayout& main = layout::MainWindow;
    val window = val::object();
    window.set("caption", std::string(main.caption));
    window.set("outer", place(main.outer));
    window.set("menu", menu(main.menu));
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
        dialog.set("controls", controls(d.controls, fieldsOf(d.dialog)));
        dialog.set("description", layout::descriptionOf(d));
        dialogs.call<void>("push", dialog);
    }
    val shown = val::object();
    shown.set("window", window);
    shown.set("dialogs", dialogs);
    shown.set("closeBox", static_cast<int>(DialogButton::CloseBox));
    shown.set("journalSuffix", std::string(script::SessionJournal::Suffix));
    shown.set("folder", std::string(PageFront::Folder));
    shown.set("version", std::string(VANTORA_VERSION));
    shown.set("applicationTitle", std::string(PageFront::ApplicationTitle));
    shown.set("okCaption", std::string(describe(DialogButton::Ok).caption));
    shown.set("closeCaption", std::string(describe(DialogButton::Schliessen).caption));
    val colours = val::array();
    for (const CellColour c : {CellColour::Black, CellColour::Red, CellColour::Lime}) {
        colours.call<void>("push", colour(layout::colourOf(c)));
    }
    shown.set("historyColours", colours);
    shown.set("takeBack", std::string(PageFront::TakeBackCaption));
    return shown;
}

GameSwitches switches(int bits)
{
    GameSwitches games;
    for (std::size_t i = 0; i < GameDescriptions.size(); ++i) {
        games.*GameDescriptions[i].on = (bits & (1 << i)) != 0;
    }
    return games;
}

std::string inUseMessage(const std::string& path)
{
    return script::SessionJournal::inUseMessage(path);
}

std::string journalPath()
{
    return front().journalPath();
}

bool ended()
{
    return front().ended();
}

} // namespace

} // namespace vantora::web

EMSCRIPTEN_BINDINGS(vantora_page)
{
    emscripten::function("description", &vantora::web::description);
    emscripten::function("journalPath", &vantora::web::journalPath);
    emscripten::function("ended", &vantora::web::ended);
    emscripten::function("inUseMessage", &vantora::web::inUseMessage);
}

// The commands, called with ccall(..., {async: true}): each may wait inside for a dialog of the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE void vantora_start(const char* named)
{
    vantora::web::front().start(named);
}

// A coup: the text typed, entered by Enter, or a cell's number tapped.
EMSCRIPTEN_KEEPALIVE void vantora_coup(const char* typed, int games)
{
    vantora::web::front().run(vantora::script::Command::coup(typed), typed, vantora::web::switches(games));
}

EMSCRIPTEN_KEEPALIVE void vantora_reset(const char* typed, int games)
{
    vantora::web::front().run(vantora::script::Command::reset(), typed, vantora::web::switches(games));
}

// "Hub ein" or a menu command.
EMSCRIPTEN_KEEPALIVE void vantora_open(int dialog, const char* typed, int games)
{
    vantora::web::front().run(vantora::script::Command::open(static_cast<vantora::Dialog>(dialog)), typed,
                              vantora::web::switches(games));
}

EMSCRIPTEN_KEEPALIVE int vantora_take_back()
{
    return vantora::web::front().takeBack() ? 1 : 0;
}
}
