// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_description.h"
#include "engine/session.h"
#include "script/command.h"
#include "script/window_controller.h"
#include "win32/layout_builder.h"
#include "win32/panel.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <windows.h>

namespace vantora::win32 {

class Win32SessionPort;

// The main window on Windows: the coup input, the three game switches, "Reset" and "Hub ein", the permanence column
// and the number grid (both drawn here), the bankroll panel, the date and the menu, all built from the description in
// layout/. It decides nothing: what the player does goes to the window's controller as its calls, and the window
// carries out the steps that come back (every display redrawn from the engine's state, the focus, the dialogs
// through the port, the end). It is the controller's nested loop: a dialog of a running command waits in a message
// loop of its own.
//
// A hidden application window owns it and the dialogs, as the desktop's own toolkits do: a window that owns others
// does not keep its topmost state everywhere.
class MainWindow : public script::WindowController::Nested
{
public:
    explicit MainWindow(Session& session);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    HWND window() const { return window_; }
    // The hidden window that owns the main window and the dialogs.
    HWND owner() const { return owner_; }
    UINT dpi() const { return fonts_->dpi(); }
    // The working area of the screen the windows are placed on.
    RECT workArea() const;

    script::WindowController& controller() { return controller_; }
    // The port that shows the dialogs and the error box.
    void attachPort(Win32SessionPort& port) { port_ = &port; }

    void show();
    // Redraws every display from the engine's state.
    void render();
    // Puts the keyboard focus into the input; its text is selected when the focus was elsewhere.
    void focusInput();
    // Puts the window into the topmost band, once the session has started, without moving or activating it.
    void keepTopmost();

    // The journal that the commands are written to; none by default.
    void setJournal(script::SessionJournal* journal) { controller_.setJournal(journal); }
    // The states that Ctrl+Z takes back; a resumed session brings its own.
    TakeBack& kept() { return controller_.kept(); }
    // A message of the program that is not an error, such as a journal that cannot be written.
    void showWarning(std::string_view message) const;
    // A command of a resumed session whose dialog waited when the program ended: it runs again once the session goes
    // on, its dialogs answered as before up to the one that waited, which opens again.
    void setPending(script::PendingCommand pending) { controller_.setPending(std::move(pending)); }

    void carryOut(const script::Reply& reply) override;
    void waitWhileOpen(Dialog dialog) override;

    // What the message loop hands the window first: Tab and Enter as in a dialog, Ctrl+Z. True when it was taken.
    bool takeMessage(MSG& message);

    // The control of this name, for tests.
    HWND control(std::string_view name) const;
    Panel& permanence() { return *permanence_; }
    Panel& grid() { return *grid_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void buildMenu();
    void placeAll(UINT dpi, const RECT& workArea);
    void command(int id, int code);
    void started();
    void paintPermanence(HDC dc);
    void paintGrid(HDC dc);
    void clickPermanence(POINT point);
    void clickGrid(POINT point);
    // The description of a control of the main window's commands and switches.
    const layout::Control* controlOf(HWND window) const;

    script::WindowController controller_{this};
    Win32SessionPort* port_ = nullptr;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    HMENU menu_ = nullptr;
    std::vector<const layout::MenuItem*> menuItems_; // by their id, from FirstMenuId
    std::unique_ptr<FontSet> fonts_;
    std::vector<BuiltControl> controls_; // the commands and switches, then the bankroll panel's, then the date
    HWND input_ = nullptr;
    std::array<HWND, GameDescriptions.size()> games_{}; // in the order of the games' descriptions
    std::unique_ptr<Panel> permanence_;
    std::unique_ptr<Panel> grid_;
    std::unique_ptr<Panel> bankroll_;
    std::array<HWND, 4> bankrollValues_{};
    HWND date_ = nullptr;
    HWND focused_ = nullptr; // the control that had the focus when the window was last left
    bool started_ = false;
    bool paintedPosted_ = false; // a PaintedMessage waits
};

} // namespace vantora::win32
