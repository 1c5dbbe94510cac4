// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "engine/session.h"
#include "script/command.h"
#include "ui/bankroll_panel.h"
#include "ui/engine_text.h"
#include "ui/input_line.h"
#include "ui/journal_messages.h"
#include "ui/layout_builder.h"
#include "ui/menu_bar_style.h"
#include "ui/menu_item_name.h"
#include "ui/number_grid.h"
#include "ui/permanence_column.h"
#include "ui/screen_place.h"
#include "ui/window_frame.h"
#include "ui/x11_window_type.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>

#include <utility>

namespace vantora::ui {

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      session_(session), runner_(session)
{
    const layout::MainWindowLayout& plan = layout::MainWindow;
    setWindowTitle(toQString(plan.caption));
    setFont(toQFont(layout::WindowFont));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(MainWindowOuter.width() - 2 * FrameBorder,
                         MainWindowOuter.height() - 2 * FrameBorder - TitleBarHeight - MenuBarHeight);
    setCentralWidget(client);

    const std::vector<QWidget*> controls = makeControls(plan.controls, client);
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const layout::Control& control = plan.controls[i];
        QWidget* widget = controls[i];
        if (control.kind == layout::Kind::Field) {
            input_ = static_cast<InputLine*>(widget);
        } else if (control.kind == layout::Kind::CheckBox) {
            games_.at(static_cast<std::size_t>(control.game - GameDescriptions.data())) =
                static_cast<QCheckBox*>(widget);
        } else if (control.kind == layout::Kind::Button && control.opens) {
            connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, opens(*control.opens));
        } else if (control.kind == layout::Kind::Button) {
            reset_ = static_cast<QPushButton*>(widget);
        }
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous != nullptr) {
                setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }

    permanence_ = new PermanenceColumn(client);
    permanence_->move(toQRect(plan.permanence.place).topLeft());
    grid_ = new NumberGrid(client);
    grid_->move(toQRect(plan.grid.place).topLeft());
    bankroll_ = new BankrollPanel(client);
    bankroll_->move(toQRect(plan.bankroll.place).topLeft());
    date_ = static_cast<QLabel*>(makeControl(plan.date, client));

    // A click where nothing lies puts the focus into the input.
    for (QWidget* area : {client, static_cast<QWidget*>(permanence_), static_cast<QWidget*>(grid_)}) {
        area->installEventFilter(this);
    }

    connect(reset_, &QPushButton::clicked, this, [this] { runCommand(script::Command::reset()); });
    buildMenu();
    // Ctrl+Z where the input does not take it for its own typing (see eventFilter).
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, &MainWindow::takeBack);
    input_->installEventFilter(this);

    setFixedSize(client->width(), menuBar()->sizeHint().height() + client->height());
    move(placeOnScreen(MainWindowOuter));
    // The title bar's boxes are decided when the window is first shown, and again whenever its flags change.
    winId();
    markAsToolbar(*windowHandle());
    render();
}

std::function<void()> MainWindow::opens(Dialog dialog)
{
    return [this, dialog] { runCommand(script::Command::open(dialog)); };
}

std::function<void()> MainWindow::opensFromMenu(Dialog dialog)
{
    // Chosen by the keyboard, the command leaves the focus in the menu bar, which would take the next coup's digits
    // and let its Enter run a cycle on an empty input; after the dialog the focus is in the input, as after a click.
    return [this, dialog] {
        runCommand(script::Command::open(dialog));
        focusInput();
    };
}

void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    auto* style = new MenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    for (const layout::MenuItem& item : layout::MainWindow.menu) {
        if (!item.items.empty()) {
            QMenu* menu = bar->addMenu(toQString(item.caption));
            for (const layout::MenuItem& entry : item.items) {
                menu->addAction(toQString(entry.caption), this, opensFromMenu(entry.opens.value()));
            }
        } else if (item.opens) {
            bar->addAction(toQString(item.caption), this, opensFromMenu(*item.opens));
        } else {
            auto* blank = new QAction(toQString(item.caption), bar);
            nameMenuItem(*blank, toQString(item.accessibleName));
            bar->addAction(blank);
        }
    }
    // F10 does what Alt does: the menu bar takes the keyboard with "Datei" marked. Qt offers that only to a tap of
    // Alt, so F10 plays one to the widget that has the focus.
    auto* f10 = new QShortcut(Qt::Key_F10, this);
    connect(f10, &QShortcut::activated, this, [this] {
        QWidget* target = focusWidget() != nullptr ? focusWidget() : this;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(target, &release);
    });
}

void MainWindow::runCommand(const script::Command& command)
{
    GameSwitches games;
    for (std::size_t i = 0; i < games_.size(); ++i) {
        games.*GameDescriptions[i].on = games_[i]->isChecked();
    }
    if (!runner_.runFromWindow(command, input_->text().toStdString(), games)) {
        return;
    }
    render();
    writeJournal();
    // A "Beenden" ends the program once the command has run to its end.
    if (session_.ended()) {
        close();
    }
}

void MainWindow::writeJournal()
{
    if (!runner_.flush()) {
        showJournalFailure(runner_.journal()->failure(), this);
    }
}

void MainWindow::dialogOpens()
{
    if (!runner_.dialogOpens()) {
        showJournalFailure(runner_.journal()->failure(), this);
    }
}

void MainWindow::notePress(Dialog dialog, const DialogFields& fields, DialogButton button)
{
    runner_.notePress(dialog, fields, button);
}

void MainWindow::takeBack()
{
    if (!runner_.takeBackFromWindow()) {
        return;
    }
    render();
    writeJournal();
}

void MainWindow::render()
{
    const SessionState& st = session_.state;
    const QString input = toQString(st.InputBox);
    if (input_->text() != input) {
        input_->setText(input);
    }
    for (std::size_t i = 0; i < games_.size(); ++i) {
        games_[i]->setChecked(st.Games.*GameDescriptions[i].on);
    }
    permanence_->render(st.Display.HistoryColumn);
    grid_->render(st.BetSet, st.Display.CoupDisplay);
    bankroll_->render(st.Display);
}

void MainWindow::focusInput()
{
    if (!input_->hasFocus()) {
        input_->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::selectInput()
{
    input_->selectAll();
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // The session starts when the window first becomes active, and never again.
    if (event->type() == QEvent::WindowActivate && !started_) {
        startSession();
    }
    return handled;
}

void MainWindow::startSession()
{
    started_ = true;
    // A resumed session has had its start; otherwise the start opens "Fiktiver Verlust" first.
    if (!session_.sessionStarted()) {
        runner_.takeLines();
        runner_.startSession();
        writeJournal();
    }
    makeTopmost();
    date_->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    date_->setAccessibleName(toQString(layout::MainWindow.date.accessibleName) + QStringLiteral(": ") + date_->text());
    date_->adjustSize();
    render();
    // A resumed session whose program ended while a dialog of a command waited goes on with that command.
    if (pending_) {
        const script::Command command = *std::exchange(pending_, std::nullopt);
        runCommand(command);
    }
}

void MainWindow::makeTopmost()
{
    // Tells only the window system: QWidget::setWindowFlags() would hide the window and show it anew, which moves
    // and activates it.
    overrideWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    if (QWindow* window = windowHandle()) {
        window->setFlags(windowFlags());
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // A digit or a minus sign typed while a button or a check box has the focus (after "Hub ein", after a click on a
    // game's box) is the start of the next coup: it goes into the input, which takes the focus and with it replaces
    // what it held. Space and Enter keep their meaning there.
    const QString typed = event->text();
    const bool startsCoup = typed.size() == 1 && (typed.front().isDigit() || typed.front() == u'-') &&
                            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (startsCoup && qobject_cast<QAbstractButton*>(focusWidget()) != nullptr) {
        focusInput();
        QCoreApplication::sendEvent(input_, event);
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // Enter is the window's default command, except on "Reset" and "Hub ein", which take it for themselves.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
    } else {
        runCommand(script::Command::coup(input_->text().toStdString()));
    }
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Z in the input undoes its own typing first, as in any text field; with nothing of its own left to undo it
    // takes back the last command.
    if (watched == input_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) && !input_->isUndoAvailable()) {
            if (event->type() == QEvent::KeyPress) {
                takeBack();
            }
            event->accept();
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* area = static_cast<QWidget*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        if (area->childAt(press->position().toPoint()) == nullptr) {
            focusInput();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vantora::ui
