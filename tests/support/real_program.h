// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"
#include "tests/support/modal_driver.h"
#include "ui/main_window.h"
#include "ui/qt_session_port.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace vantora::ui::testing {

// The window program wired as main() wires it, with the real port; the modal driver plays the user of the dialogs
// that open while a command runs.
struct RealProgram
{
    QtSessionPort port;
    Session session{port};
    MainWindow window{session};
    ModalDriver driver;

    RealProgram() { port.attach(window); }

    QLineEdit* input() const { return window.findChild<QLineEdit*>("inputBox"); }

    // Shows the window; its first activation starts the session, and the driver answers "Fiktiver Verlust".
    bool start()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }

    // The session start with "Fiktiver Verlust" confirmed as it stands.
    bool startConfirmed()
    {
        driver.then(
            [](QWidget& dialog) { QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton); });
        return start();
    }

    // A menu command by its text, at the top of the menu bar or in one of its menus.
    void command(const QString& text)
    {
        for (QAction* top : window.menuBar()->actions()) {
            if (top->text() == text) {
                top->trigger();
                return;
            }
            if (top->menu() != nullptr) {
                for (QAction* item : top->menu()->actions()) {
                    if (item->text() == text) {
                        item->trigger();
                        return;
                    }
                }
            }
        }
        qFatal("no menu command %s", qPrintable(text));
    }
};

} // namespace vantora::ui::testing
