// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_session_port.h"

#include "engine/session.h"
#include "ui/application_title.h"
#include "ui/engine_text.h"
#include "ui/error_message_box.h"
#include "ui/main_window.h"
#include "ui/session_dialog.h"

#include <QApplication>
#include <QEventLoop>

#include <string>
#include <vector>

namespace vantora::ui {

namespace {

// Carries the engine's requests to the main window's controller, and the controller's steps to the
// Qt dialogs and the error box. attach() has to run first, since the other methods go through the
// window pointer or the table of dialogs that it fills. A button press travels from the dialog's
// signal to the controller's press(), and what that returns goes to the window's carryOut().
// carryOut() and waitWhileOpen() share two arrays indexed by the Dialog value, so that only one of
// them gives the activation back after a close.
QStringList toQStrings(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts) {
        list << toQString(text);
    }
    return list;
}

// Gives the activation back to the window that had it, as the desktop the program was made for always does after a
// modal window; not every X11 window manager does it.
void giveActivationBack(QWidget* previous)
{
    // The callers pass a QPointer, which is null by now if the window was destroyed in the
    // meantime; a hidden window is left alone too.
    if (previous != nullptr && previous->isVisible() && QApplication::activeWindow() != previous) {
        previous->activateWindow();
    }
}

} // namespace

void QtSessionPort::attach(MainWindow& window)
{
    window_ = &window;
    window.attachPort(*this);
    title_ = ui::applicationTitle(QCoreApplication::applicationFilePath());
    for (const Dialog dialog : AllDialogs) {
        auto* shown = new SessionDialog(dialog, &window);
        shown->setObjectName(toQString(caption(dialog)));
        dialogs_[static_cast<std::size_t>(dialog)] = shown;
        // The dialog is also the context object, so the connection ends with it. The lambda holds
        // this, so the port has to live as long as the dialogs can emit.
        QObject::connect(shown, &SessionDialog::buttonPressed, shown, [this, shown, dialog](DialogButton button) {
            std::vector<std::string> texts;
            for (const QString& text : shown->fieldTexts()) {
                texts.push_back(text.toStdString());
            }
            window_->carryOut(window_->controller().press(dialog, button, texts));
        });
    }
}

SessionDialog& QtSessionPort::dialog(Dialog dialog) const
{
    return *dialogs_[static_cast<std::size_t>(dialog)];
}

DialogButton QtSessionPort::openDialog(Dialog dialog, Session& session)
{
    return window_->controller().openDialog(dialog, session);
}

void QtSessionPort::showError(std::string_view message)
{
    window_->controller().showError(message);
}

void QtSessionPort::focusInput()
{
    window_->controller().focusInput();
}

void QtSessionPort::selectInput()
{
    window_->controller().selectInput();
}

void QtSessionPort::carryOut(const script::Step& step)
{
    using Kind = script::Step::Kind;
    // Looked up for each kind of step, even for Focus and ShowError, which do not use it, so
    // step.dialog must hold a valid value in those as well.
    SessionDialog& shown = dialog(step.dialog);
    switch (step.kind) {
    case Kind::OpenDialog: {
        // Must be read before show(), after which the dialog itself can be the active window.
        before_[static_cast<std::size_t>(step.dialog)] = QApplication::activeWindow();
        shown.setFieldTexts(toQStrings(step.texts));
        shown.setWindowModality(Qt::ApplicationModal);
        shown.show();
        if (QWidget* focus = shown.widgetOf(step.control)) {
            focus->setFocus(Qt::OtherFocusReason);
        }
        break;
    }
    case Kind::ShowFields:
        shown.setFieldTexts(toQStrings(step.texts));
        break;
    case Kind::CloseDialog:
        // done() emits finished(), which tells the loop in waitWhileOpen() to quit. That loop
        // returns only after this call has unwound, so waitedFor_ is still true in the test below.
        shown.done(QDialog::Accepted);
        // A dialog waited for gives the activation back once its loop has ended.
        if (!waitedFor_[static_cast<std::size_t>(step.dialog)]) {
            giveActivationBack(before_[static_cast<std::size_t>(step.dialog)]);
        }
        break;
    case Kind::Focus:
        // A control belongs to the description of one dialog, and widgetOf() returns null in the
        // others.
        for (SessionDialog* each : dialogs_) {
            if (QWidget* focus = each->widgetOf(step.control)) {
                focus->setFocus(Qt::OtherFocusReason);
            }
        }
        break;
    case Kind::ShowError: {
        QWidget* parent = QApplication::activeModalWidget();
        if (parent == nullptr) {
            parent = window_;
        }
        const QPointer<QWidget> previous = QApplication::activeWindow();
        ErrorMessageBox box(title_, toQString(step.text), parent);
        box.setObjectName(QStringLiteral("errorMessage"));
        box.exec();
        giveActivationBack(previous);
        break;
    }
    default:
        break;
    }
}

void QtSessionPort::waitWhileOpen(Dialog dialog)
{
    SessionDialog& shown = this->dialog(dialog);
    // A hidden dialog would not emit finished() again, and the loop below would not end.
    if (!shown.isVisible()) {
        return;
    }
    QEventLoop loop;
    const auto connection = QObject::connect(&shown, &QDialog::finished, &loop, &QEventLoop::quit);
    waitedFor_[static_cast<std::size_t>(dialog)] = true;
    loop.exec(QEventLoop::DialogExec);
    waitedFor_[static_cast<std::size_t>(dialog)] = false;
    QObject::disconnect(connection);
    giveActivationBack(before_[static_cast<std::size_t>(dialog)]);
}

} // namespace vantora::ui
