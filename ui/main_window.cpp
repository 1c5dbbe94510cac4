// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "engine/session.h"
#include "layout/accessible_names.h"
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
#include "ui/qt_session_port.h"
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

// Builds the window from the layout description and turns signals, keys, clicks and activation
// into calls on controller_. Each call returns a reply, whose steps carryOut() performs in order:
// redrawing, moving the focus, or passing dialogs to port_. render() copies the session's state
// into the widgets, so the engine's state and not the widgets decides what is shown. After a
// redraw, a posted event comes back through event() to report the painting to the controller. The
// constructor must fill input_, games_ and the panels before its closing render(), which
// dereferences them all.
MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint)
{
    // The signals connected below call the controller and render() reads the session through it,
    // so the session is attached before either can happen.
    controller_.attach(session);
    const layout::MainWindowLayout& plan = layout::MainWindow;
    setWindowTitle(toQString(plan.caption));
    setFont(toQFont(layout::WindowFont));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The planned outer size includes the frame: the border goes off both sides, the title bar and
    // menu bar off the height only. The controls' places are relative to what remains.
    client->setFixedSize(MainWindowOuter.width() - 2 * FrameBorder,
                         MainWindowOuter.height() - 2 * FrameBorder - TitleBarHeight - MenuBarHeight);
    setCentralWidget(client);

    const std::vector<QWidget*> controls = makeControls(plan.controls, client);
    QWidget* previous = nullptr;
    // makeControls() keeps the order of the descriptions, so index i pairs each widget with its
    // own.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const layout::Control& control = plan.controls[i];
        QWidget* widget = controls[i];
        controls_.emplace_back(&control, widget);
        if (control.kind == layout::Kind::Field) {
            input_ = static_cast<InputLine*>(widget);
            // textChanged also fires for setText(), so text that render() puts in reaches the
            // controller as well.
            connect(input_, &QLineEdit::textChanged, this,
                    [this](const QString& text) { controller_.typed(text.toStdString()); });
        } else if (control.kind == layout::Kind::CheckBox) {
            auto* box = static_cast<QCheckBox*>(widget);
            // control.game points into GameDescriptions, so the pointer difference is the index: a
            // pointer to the third entry gives 2. at() throws if the result lies outside the
            // array.
            games_.at(static_cast<std::size_t>(control.game - GameDescriptions.data())) = box;
            // The captured reference is bound to the description in the layout, not to a loop
            // variable, so it stays valid after the constructor returns.
            connect(box, &QCheckBox::toggled, this, [this, &control](bool on) { controller_.switched(control, on); });
        } else if (control.kind == layout::Kind::Button) {
            connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                    [this, &control] { carryOut(controller_.click(control)); });
        }
        // Widgets that take no focus are skipped without breaking the chain: with field, label,
        // check box, the field is linked straight to the check box.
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

    for (QWidget* area : {client, static_cast<QWidget*>(permanence_), static_cast<QWidget*>(grid_)}) {
        area->installEventFilter(this);
    }

    buildMenu();
    // Ctrl+Z where the input does not take it (see eventFilter).
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    // With the focus in the input, eventFilter() claims the key first. Here there is no typing to
    // take back, hence false.
    connect(undo, &QShortcut::activated, this, [this] { carryOut(controller_.undo(focusedControl(), false)); });
    input_->installEventFilter(this);

    setFixedSize(client->width(), menuBar()->sizeHint().height() + client->height());
    move(placeOnScreen(MainWindowOuter));
    // The title bar's boxes are decided when the window is first shown, and again whenever its flags change.
    winId();
    // winId() has created the native window; before that windowHandle() would be null.
    markAsToolbar(*windowHandle());
    render();
}

// An item with entries becomes a menu, one that opens something becomes a direct action, and any
// other is an action connected to nothing. The lambdas hold references into the layout
// description, which must outlive the menu bar.
void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    auto* style = new MenuBarStyle;
    // setStyle() does not take ownership, so the bar is made the parent that deletes the style.
    style->setParent(bar);
    bar->setStyle(style);
    bar->setAccessibleName(toQString(layout::MainWindow.menuName));
    for (const layout::MenuItem& item : layout::MainWindow.menu) {
        if (!item.items.empty()) {
            QMenu* menu = bar->addMenu(toQString(item.caption));
            menu->setAccessibleName(toQString(item.caption));
            for (const layout::MenuItem& entry : item.items) {
                menu->addAction(toQString(entry.caption), this, [this, &entry] { carryOut(controller_.menu(entry)); });
            }
        } else if (item.opens) {
            bar->addAction(toQString(item.caption), this, [this, &item] { carryOut(controller_.menu(item)); });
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
        // sendEvent() delivers before it returns, so the events may live on the stack. No other
        // key may come between press and release, or it would not count as a tap.
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(target, &release);
    });
}

void MainWindow::carryOut(const script::Reply& reply)
{
    carryOut(reply, nullptr);
}

// Runs the steps strictly in order. key is the key press behind the reply, or null when something
// else caused it; a PassKey step then does nothing.
void MainWindow::carryOut(const script::Reply& reply, QKeyEvent* key)
{
    using Kind = script::Step::Kind;
    for (const script::Step& step : reply.steps) {
        switch (step.kind) {
        case Kind::Redraw:
            render();
            break;
        case Kind::Focus:
            // The input goes through focusInput(). A control not found among this window's own is
            // left to the port.
            if (step.control == &script::WindowController::input()) {
                focusInput();
            } else if (QWidget* widget = widgetOf(step.control)) {
                widget->setFocus(Qt::OtherFocusReason);
            } else if (port_ != nullptr) {
                port_->carryOut(step);
            }
            break;
        case Kind::SelectInput:
            input_->selectAll();
            break;
        case Kind::PassKey:
            if (key != nullptr) {
                QCoreApplication::sendEvent(input_, key);
            }
            break;
        case Kind::UndoTyping:
            input_->undo();
            break;
        case Kind::ShowError:
        case Kind::OpenDialog:
        case Kind::ShowFields:
        case Kind::CloseDialog:
            if (port_ != nullptr) {
                port_->carryOut(step);
            }
            break;
        case Kind::Started:
            started();
            break;
        case Kind::JournalFailed:
            showJournalFailure(step.text, this);
            break;
        case Kind::ResumeRefused:
            showResumeRefusal(step.text, nullptr);
            break;
        case Kind::Refuse:
            break;
        case Kind::Close:
            close();
            break;
        }
    }
    // The repaint of what a command changed waits in the event loop as a posted event of low priority; one of lower
    // priority still comes after it, and tells the controller that the window shows the command, whose journal lines
    // are then made durable.
    if (reply.has(Kind::Redraw) && !paintedPosted_) {
        // Several redraws before the event arrives share one event. event() clears the flag on
        // arrival, so a later redraw posts again. The priority is -2, just below
        // LowEventPriority's -1.
        paintedPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(paintedEvent()), Qt::LowEventPriority - 1);
    }
}

QEvent::Type MainWindow::paintedEvent()
{
    // Each registration yields a new number, so it happens once; otherwise the posted type and the
    // one event() compares with would differ.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void MainWindow::waitWhileOpen(Dialog dialog)
{
    if (port_ != nullptr) {
        port_->waitWhileOpen(dialog);
    }
}

void MainWindow::render()
{
    const SessionState& st = controller_.session().state;
    const QString input = toQString(st.InputBox);
    // Setting equal text again would still move the caret to the end and clear the typing that
    // undo() can take back.
    if (input_->text() != input) {
        input_->setText(input);
    }
    for (std::size_t i = 0; i < games_.size(); ++i) {
        // games_ shares the order of GameDescriptions, whose member pointer "on" selects the
        // matching switch in the state. Every game needs its check box in the layout, as no slot
        // is tested for null.
        games_[i]->setChecked(st.Games.*GameDescriptions[i].on);
    }
    permanence_->render(st.Display.HistoryColumn);
    grid_->render(st.BetSet, st.Display.CoupDisplay);
    bankroll_->render(st.Display);
}

void MainWindow::focusInput()
{
    if (!input_->hasFocus()) {
        // The reason must not be the mouse, or InputLine would not select its text.
        input_->setFocus(Qt::OtherFocusReason);
    }
}

const layout::Control* MainWindow::focusedControl() const
{
    const QWidget* focus = focusWidget();
    for (const auto& [control, widget] : controls_) {
        if (widget == focus) {
            return control;
        }
    }
    return nullptr;
}

// Compares addresses, so a copy of a description finds nothing. Null means that the control is not
// in this window.
QWidget* MainWindow::widgetOf(const layout::Control* control) const
{
    for (const auto& [described, widget] : controls_) {
        if (described == control) {
            return widget;
        }
    }
    return nullptr;
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == paintedEvent()) {
        // Cleared before the reply is carried out, so that a redraw in that reply can post its own
        // event.
        paintedPosted_ = false;
        carryOut(controller_.painted());
        return true;
    }
    // Qt finishes the activation first, because the reply may open a dialog that waits in a nested
    // loop.
    const bool handled = QMainWindow::event(event);
    // The session starts when the window first becomes active, and never again.
    if (event->type() == QEvent::WindowActivate) {
        carryOut(controller_.activated());
    }
    return handled;
}

void MainWindow::started()
{
    makeTopmost();
    date_->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    date_->setAccessibleName(
        toQString(layout::withName(layout::MainWindow.date.accessibleName, date_->text().toStdString())));
    // The label was sized before it had this text, so it is fitted to the date now.
    date_->adjustSize();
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

// Gets the keys that the focused widget left unhandled. A single character goes to the controller
// first, Shift allowed; an empty reply means it has no use for it. Return carries the text "\r",
// so it passes that test too before it is treated as Enter.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed.size() == 1 && plain) {
        const script::Reply reply = controller_.key(focusedControl(), typed.front().unicode());
        if (!reply.steps.empty()) {
            carryOut(reply, event);
            return;
        }
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries a keypad modifier, which is not tested here, so it works like
    // Return.
    if (!enter || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    carryOut(controller_.enter(focusedControl()));
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == input_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing
        // the window's shortcut. Only the KeyPress undoes, so one Ctrl+Z counts once, and
        // returning true keeps the line edit's own undo from running as well.
        if (key->matches(QKeySequence::Undo)) {
            if (event->type() == QEvent::KeyPress) {
                carryOut(controller_.undo(&script::WindowController::input(), input_->isUndoAvailable()));
            }
            event->accept();
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* area = static_cast<QWidget*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        // childAt() passes over hidden children, so a press on an unlit number of the grid counts
        // as a press on nothing. A press that a panel ignores travels up to the client, which
        // finds the panel there and does not count it again.
        if (area->childAt(press->position().toPoint()) == nullptr) {
            carryOut(controller_.clickNowhere());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vantora::ui
