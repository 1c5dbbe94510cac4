// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "engine/session.h"
#include "script/command.h"
#include "ui/bankroll_panel.h"
#include "ui/engine_text.h"
#include "ui/fonts.h"
#include "ui/input_line.h"
#include "ui/menu_item_name.h"
#include "ui/number_grid.h"
#include "ui/permanence_column.h"
#include "ui/screen_place.h"
#include "ui/session_journal.h"
#include "ui/window_frame.h"
#include "ui/x11_window_type.h"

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

#include <algorithm>

namespace vantora::ui {

namespace {

// The menu item that stands between "Datei" and "Info" and does nothing.
const QString BlankItem(29, QLatin1Char(' '));

QCheckBox* addCheckBox(const QString& text, const QString& objectName, QRect geometry, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(objectName);
    // Widened where a substitute font needs more room than the caption had; nothing lies to their right.
    geometry.setWidth(std::max(geometry.width(), box->sizeHint().width()));
    box->setGeometry(geometry);
    return box;
}

QPushButton* addButton(const QString& text, const QString& objectName, QRect geometry, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

} // namespace

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      session_(session), runner_(session)
{
    setWindowTitle(QStringLiteral("vantora Crest Version"));
    setFont(sansSerifFont());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(MainWindowOuter.width() - 2 * FrameBorder,
                         MainWindowOuter.height() - 2 * FrameBorder - TitleBarHeight - MenuBarHeight);
    setCentralWidget(client);

    auto* inputLabel = new QLabel(QStringLiteral("Eingabe"), client);
    inputLabel->setFont(sansSerifFont(8, true));
    inputLabel->setGeometry(16, 12, 47, 13);
    input_ = new InputLine(QStringLiteral("00"), client);
    input_->setObjectName(QStringLiteral("inputBox"));
    input_->setAccessibleName(inputLabel->text());
    input_->setGeometry(67, 8, 33, 21);
    reset_ = addButton(QStringLiteral("Reset"), QStringLiteral("resetButton"), {112, 6, 65, 25}, client);
    sevenNumberGame_ =
        addCheckBox(QStringLiteral("Vantora"), QStringLiteral("sevenNumberGame"), {16, 40, 145, 17}, client);
    // Lies over the right part of the "Vantora" box, whose caption stays clear of it.
    hub_ = addButton(QStringLiteral("Hub ein"), QStringLiteral("hubButton"), {112, 34, 65, 25}, client);
    sleeperGame_ =
        addCheckBox(QStringLiteral("Restanten setzen"), QStringLiteral("sleeperGame"), {16, 64, 113, 17}, client);
    favouriteGame_ =
        addCheckBox(QStringLiteral("Favoriten setzen"), QStringLiteral("favouriteGame"), {16, 88, 97, 17}, client);
    setTabOrder(input_, reset_);
    setTabOrder(reset_, sevenNumberGame_);
    setTabOrder(sevenNumberGame_, hub_);
    setTabOrder(hub_, sleeperGame_);
    setTabOrder(sleeperGame_, favouriteGame_);

    permanence_ = new PermanenceColumn(client);
    permanence_->move(8, 112);
    grid_ = new NumberGrid(client);
    grid_->move(72, 112);
    bankroll_ = new BankrollPanel(client);
    bankroll_->move(8, 464);
    date_ = new QLabel(client);
    date_->setObjectName(QStringLiteral("dateDisplay"));
    date_->move(72, 552);

    // A click where nothing lies puts the focus into the input.
    for (QWidget* area : {client, static_cast<QWidget*>(permanence_), static_cast<QWidget*>(grid_)}) {
        area->installEventFilter(this);
    }

    connect(reset_, &QPushButton::clicked, this, [this] { runCommand(script::Command::reset()); });
    connect(hub_, &QPushButton::clicked, this, [this] { runCommand(script::Command::open(Dialog::Hub)); });
    buildMenu();
    // Ctrl+Z where the input does not take it for its own typing (see eventFilter).
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, this, &MainWindow::takeBack);
    input_->installEventFilter(this);

    setFixedSize(client->width(), menuBar()->sizeHint().height() + client->height());
    move(placeOnScreen(MainWindowOuter));
    // The title bar's boxes are decided when the window is first shown.
    winId();
    markAsToolbar(*windowHandle());
    render();
}

void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    const auto opens = [this](Dialog dialog) { return [this, dialog] { runCommand(script::Command::open(dialog)); }; };
    QMenu* file = bar->addMenu(QStringLiteral("Datei"));
    file->addAction(QStringLiteral("1. Anfangssaldo eingeben"), this, opens(Dialog::Anfangssaldo));
    file->addAction(QStringLiteral("2. Spielbeginn festlegen"), this, opens(Dialog::FiktiverVerlust));
    file->addAction(QStringLiteral("Beenden"), this, opens(Dialog::BeendenFrage));
    auto* blank = new QAction(BlankItem, bar);
    nameMenuItem(*blank, QStringLiteral("Abstand"));
    bar->addAction(blank);
    bar->addAction(QStringLiteral("Info"), this, opens(Dialog::Info));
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
    // Before the session start there is nothing to command; afterwards the engine takes what the user typed and
    // switched.
    if (!session_.sessionStarted() || session_.ended()) {
        return;
    }
    runner_.takeLines();
    runner_.typeInput(input_->text().toStdString());
    runner_.run(script::Command::games(
        {sevenNumberGame_->isChecked(), sleeperGame_->isChecked(), favouriteGame_->isChecked()}));
    // The answers of the command's dialogs are noted as they are pressed, before the command's own line.
    runner_.run(command);
    render();
    writeJournal();
    // A "Beenden" ends the program once the command has run to its end.
    if (session_.ended()) {
        close();
    }
}

void MainWindow::writeJournal()
{
    const std::vector<std::string> lines = runner_.takeLines();
    if (journal_ != nullptr) {
        journal_->write(lines);
    }
}

void MainWindow::notePress(Dialog dialog, const DialogFields& fields, DialogButton button)
{
    runner_.notePress(dialog, fields, button);
}

void MainWindow::takeBack()
{
    if (!session_.sessionStarted()) {
        return;
    }
    runner_.takeLines();
    if (!runner_.run(script::Command::undo())) {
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
    sevenNumberGame_->setChecked(st.Games.SevenNumberGame);
    sleeperGame_->setChecked(st.Games.SleeperGame);
    favouriteGame_->setChecked(st.Games.FavouriteGame);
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
    date_->adjustSize();
    render();
}

void MainWindow::makeTopmost()
{
    // Tells only the window system: QWidget::setWindowFlags() would hide the window and show it anew, which moves
    // and activates it.
    overrideWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    if (QWindow* window = windowHandle()) {
        window->setFlags(windowFlags());
        markAsToolbar(*window);
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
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
