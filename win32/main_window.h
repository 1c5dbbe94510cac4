// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_description.h"
#include "engine/session.h"
#include "script/command.h"
#include "script/session_runner.h"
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

// The main window on Windows: the coup input, the three game switches, "Reset" and "Hub ein", the permanence column
// and the number grid (both drawn here), the bankroll panel, the date and the menu, all built from the description in
// layout/. It holds no rule and no value of the game: every command hands the input and the switches to the session
// runner, and afterwards every display is redrawn from the engine's state. It starts the session when it first
// becomes active (unless it was resumed), is topmost from then on, and ends once a "Beenden" was pressed.
//
// A hidden application window owns it and the dialogs, as the desktop's own toolkits do: a window that owns others
// does not keep its topmost state everywhere.
class MainWindow
{
public:
    explicit MainWindow(Session& session);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow();

    HWND window() const { return window_; }
    // The hidden window that owns the main window and the dialogs.
    HWND owner() const { return owner_; }
    UINT dpi() const { return fonts_->dpi(); }
    // The working area of the screen the windows are placed on.
    RECT workArea() const;

    void show();
    // Redraws every display from the engine's state.
    void render();
    // Puts the keyboard focus into the input; its text is selected when the focus was elsewhere.
    void focusInput();
    // Selects the whole text of the input, so that what is typed next replaces it.
    void selectInput();
    // Puts the window into the topmost band, once the session has started, without moving or activating it.
    void keepTopmost();

    script::SessionRunner& runner() { return runner_; }
    // The journal that the commands are written to; none by default.
    void setJournal(script::SessionJournal* journal) { runner_.setJournal(journal); }
    // The states that Ctrl+Z takes back; a resumed session brings its own.
    TakeBack& kept() { return runner_.kept(); }
    // A message of the program that is not an error, such as a journal that cannot be written.
    void showWarning(std::string_view message) const;
    // A button or the close box pressed in a dialog, with the texts its fields then held: noted for the journal.
    void notePress(Dialog dialog, const DialogFields& fields, DialogButton button);
    // A dialog of the running command is about to wait for the user: what the command noted so far goes to the
    // journal.
    void dialogOpens();
    // A command of a resumed session whose dialog waited when the program ended: it runs again once the session goes
    // on, its dialogs answered as before up to the one that waited, which opens again.
    void setPending(script::PendingCommand pending)
    {
        runner_.answerAgain(pending.answers);
        pending_ = std::move(pending.command);
    }
    // Ctrl+Z: takes back the last command still kept.
    void takeBack();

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
    void runCommand(const script::Command& command);
    void startSession();
    void paintPermanence(HDC dc);
    void paintGrid(HDC dc);
    void clickPermanence(POINT point);
    void clickGrid(POINT point);
    void writeJournal();
    // Whether the control is a push button of the window, or of the other kind given.
    bool isButton(HWND control, std::optional<layout::Kind> orAlso = std::nullopt) const;

    Session& session_;
    script::SessionRunner runner_;
    std::optional<script::Command> pending_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    HMENU menu_ = nullptr;
    std::unique_ptr<FontSet> fonts_;
    std::vector<BuiltControl> controls_; // the commands and switches, then the bankroll panel's, then the date
    HWND input_ = nullptr;
    HWND reset_ = nullptr;
    std::array<HWND, GameDescriptions.size()> games_{}; // in the order of the games' descriptions
    std::unique_ptr<Panel> permanence_;
    std::unique_ptr<Panel> grid_;
    std::unique_ptr<Panel> bankroll_;
    std::array<HWND, 4> bankrollValues_{};
    HWND date_ = nullptr;
    HWND focused_ = nullptr; // the control that had the focus when the window was last left
    bool started_ = false;
};

} // namespace vantora::win32
