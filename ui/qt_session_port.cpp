// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_session_port.h"

#include "engine/session.h"
#include "ui/application_title.h"
#include "ui/engine_text.h"
#include "ui/error_message_box.h"
#include "ui/main_window.h"
#include "ui/session_dialog.h"

#include <QApplication>
#include <QPointer>

namespace vantora::ui {

namespace {

void showFields(SessionDialog& shown, Dialog dialog, const DialogFields& fields)
{
    QStringList texts;
    for (const DialogField field : fieldsOf(dialog)) {
        texts << toQString(fields.*field);
    }
    shown.setFieldTexts(texts);
}

// Shows a modal window and afterwards gives the activation back to the window that had it, as the desktop the
// program was made for always does; not every X11 window manager does it.
template <typename Modal>
void execModal(Modal& modal)
{
    const QPointer<QWidget> previous = QApplication::activeWindow();
    modal.exec();
    if (previous != nullptr && previous->isVisible() && QApplication::activeWindow() != previous) {
        previous->activateWindow();
    }
}

// Types what the dialog's fields hold into the engine's, as the user typed it.
void storeFields(const SessionDialog& shown, Dialog dialog, Session& session)
{
    const QStringList texts = shown.fieldTexts();
    for (std::size_t i = 0; i < fieldsOf(dialog).size(); ++i) {
        session.typeField(dialog, i, texts.value(static_cast<qsizetype>(i)).toStdString());
    }
}

} // namespace

void QtSessionPort::attach(MainWindow& window)
{
    window_ = &window;
    title_ = ui::applicationTitle(QCoreApplication::applicationFilePath());
    for (const Dialog dialog : AllDialogs) {
        auto* shown = new SessionDialog(dialog, &window);
        shown->setObjectName(toQString(caption(dialog)));
        dialogs_[static_cast<std::size_t>(dialog)] = shown;
    }
}

SessionDialog& QtSessionPort::dialog(Dialog dialog) const
{
    return *dialogs_[static_cast<std::size_t>(dialog)];
}

DialogButton QtSessionPort::openDialog(Dialog dialog, Session& session)
{
    // Answered already before the program ended: given again as it was, and in the journal already.
    if (const auto button = window_->givenBefore(dialog)) {
        return *button;
    }
    window_->dialogOpens();
    SessionDialog& shown = this->dialog(dialog);
    // The main window shows how far the running command has come while the dialog waits.
    window_->render();
    showFields(shown, dialog, session.state.Fields);
    DialogButton closedBy = DialogButton::CloseBox;
    const auto connection =
        QObject::connect(&shown, &SessionDialog::buttonPressed, &shown, [&, dialog](DialogButton button) {
            storeFields(shown, dialog, session);
            window_->notePress(dialog, session.state.Fields, button);
            if (session.press(dialog, button)) {
                closedBy = button;
                shown.done(QDialog::Accepted);
            } else {
                showFields(shown, dialog, session.state.Fields);
            }
        });
    execModal(shown);
    QObject::disconnect(connection);
    return closedBy;
}

void QtSessionPort::showError(std::string_view message)
{
    // What ran before the failure stays done, and the main window shows it while the message waits.
    window_->render();
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) {
        parent = window_;
    }
    ErrorMessageBox box(title_, toQString(message), parent);
    box.setObjectName(QStringLiteral("errorMessage"));
    execModal(box);
}

void QtSessionPort::focusInput()
{
    window_->focusInput();
}

void QtSessionPort::selectInput()
{
    window_->selectInput();
}

} // namespace vantora::ui
