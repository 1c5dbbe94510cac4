#pragma once

#include <QMainWindow>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vantora {
class Session;
}

namespace vantora::ui {

class BankrollPanel;
class InputLine;
class NumberGrid;
class PermanenceColumn;

// The main window: the coup input, the three game switches, "Reset" and "Hub ein", the permanence column, the number
// grid, the bankroll panel, the date and the menu. It holds no rule and no value of the game: every command hands
// the input and the switches to the engine and calls it, and afterwards every display is redrawn from the engine's
// state. It starts the session when it first becomes active and closes once a "Beenden" was pressed.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);

    // Redraws every display from the engine's state.
    void render();
    // Puts the keyboard focus into the input; its text is selected when the focus was elsewhere.
    void focusInput();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    template <typename Command>
    void runCommand(Command command);
    void startSession();
    void makeTopmost();

    Session& session_;
    InputLine* input_;
    QPushButton* reset_;
    QPushButton* hub_;
    QCheckBox* sevenNumberGame_;
    QCheckBox* sleeperGame_;
    QCheckBox* favouriteGame_;
    PermanenceColumn* permanence_;
    NumberGrid* grid_;
    BankrollPanel* bankroll_;
    QLabel* date_;
};

} // namespace vantora::ui
