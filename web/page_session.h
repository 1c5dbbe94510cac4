// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"
#include "layout/window_layout.h"
#include "script/window_controller.h"

#include <array>
#include <emscripten/val.h>
#include <string>
#include <string_view>
#include <utility>

namespace vantora::web {

// The page's session: the engine driven by the window's controller, which decides what every tap, key and press
// does. The page cannot wait inside a dialog, so the controller runs without a nested loop: a command whose dialog
// opens returns at once with the dialog as a step, and each press runs it again with the answers given so far. Each
// call hands the controller's reply to the page's script as a list of steps, a redraw with the state to show; the
// journals lie in the module's file system, which the script fills from the browser's storage before the start and
// keeps there after every reply.
class PageSession
{
public:
    // The folder of the journals in the module's file system.
    static constexpr std::string_view Folder = "/sessions";
    // The caption of the message boxes, as the program file's name gives it in the windows.
    static constexpr std::string_view ApplicationTitle = "vantora";
    // The page's own take-back control and file commands, from the description.
    static constexpr const layout::Control& TakeBack = layout::TakeBackButton;
    static constexpr const auto& FileCommands = layout::PageFileCommands;

    PageSession();

    // The start: resumes the journal named, as --resume FILE does, or else starts a new one; then the window's first
    // activation, with the session start or the command whose dialog waited.
    emscripten::val start(const std::string& named);
    // What the player did; a control is named by its place in the description: the main window's list (-1: none),
    // the take-back control (TakeBackIndex), a menu item by its menu and its place there.
    static constexpr int TakeBackIndex = 1000;
    void typed(const std::string& text) { controller_.typed(text); }
    void switched(int control, bool on);
    emscripten::val enter(int focused);
    emscripten::val key(int focused, const std::string& typed);
    emscripten::val undo(int focused, bool inputCanUndo);
    emscripten::val click(int control);
    emscripten::val clickNowhere();
    emscripten::val menu(int top, int item);
    emscripten::val press(int dialog, int button, const emscripten::val& texts);
    // A cell of the number grid tapped: its number typed into the input and entered.
    emscripten::val tap(int number);

    // The journal written to, empty without one.
    std::string journalPath();

private:
    emscripten::val shown(const script::Reply& reply);
    emscripten::val state();
    emscripten::val control(const layout::Control* control) const;

    script::WindowController controller_;
    Session session_;
};

} // namespace vantora::web
