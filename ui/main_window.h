// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_description.h"
#include "engine/session_port.h"
#include "engine/take_back.h"
#include "script/command.h"
#include "script/window_controller.h"

#include <QEvent>
#include <QMainWindow>

#include <array>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vantora::ui {

class BankrollPanel;
class InputLine;
class NumberGrid;
class PermanenceColumn;
class QtSessionPort;

// The main window: the coup input, the three game switches, "Reset" and "Hub ein", the permanence column, the number
// grid, the bankroll panel, the date and the menu, built from the description in layout/. It decides nothing: what
// the player does goes to the window's controller as its calls, and the window carries out the steps that come back
// (every display redrawn from the engine's state, the focus, the dialogs through the port, the close). It is the
// controller's nested loop: a dialog of a running command waits in an event loop of its own.
class MainWindow : public QMainWindow, public script::WindowController::Nested
{
    Q_OBJECT

public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);

    script::WindowController& controller() { return controller_; }
    // The port that shows the dialogs and the error box; none for a session whose dialogs another port answers.
    void attachPort(QtSessionPort& port) { port_ = &port; }

    // Redraws every display from the engine's state.
    void render();
    // Puts the keyboard focus into the input; its text is selected when the focus was elsewhere.
    void focusInput();

    // The journal that the commands are written to; none by default.
    void setJournal(script::SessionJournal* journal) { controller_.setJournal(journal); }
    // The states that Ctrl+Z takes back; a resumed session brings its own.
    TakeBack& kept() { return controller_.kept(); }
    // A command of a resumed session whose dialog waited when the program ended: it runs again once the session goes
    // on, to that dialog.
    void setPending(script::PendingCommand pending) { controller_.setPending(std::move(pending)); }

    void carryOut(const script::Reply& reply) override;
    void waitWhileOpen(Dialog dialog) override;
    // The event that reaches the window once it has painted what a reply changed.
    static QEvent::Type paintedEvent();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void carryOut(const script::Reply& reply, QKeyEvent* key);
    void started();
    void makeTopmost();
    // The description of the control that has the focus, if it is one of the main window's.
    const layout::Control* focusedControl() const;
    QWidget* widgetOf(const layout::Control* control) const;

    InputLine* input_;
    std::vector<std::pair<const layout::Control*, QWidget*>> controls_; // the commands and switches
    std::array<QCheckBox*, GameDescriptions.size()> games_{};           // in the order of the games' descriptions
    PermanenceColumn* permanence_;
    NumberGrid* grid_;
    BankrollPanel* bankroll_;
    QLabel* date_;

    script::WindowController controller_{this};
    QtSessionPort* port_ = nullptr;
    bool paintedPosted_ = false;
};

} // namespace vantora::ui
