// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_port.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace vantora::ui {

class InputLine;

// The common form of the seven dialogs: a fixed window at a fixed place on the screen, created once, shown modally
// and only hidden again, so that its fields keep their texts. A dialog is input to output: it shows the field texts
// it is given, reports every button and the close box through buttonPressed() and decides nothing itself; whoever
// shows it closes it. No button is a default button: Enter presses only the button that has the focus, and Esc does
// nothing.
class SessionDialog : public QDialog
{
    Q_OBJECT

public:
    // The texts of the input fields in tab order; none for a dialog without fields.
    virtual QStringList fieldTexts() const { return {}; }
    virtual void setFieldTexts(const QStringList& texts) { Q_UNUSED(texts); }

public slots:
    // Esc calls this; the dialogs stay open.
    void reject() override {}

signals:
    void buttonPressed(vantora::DialogButton button);

protected:
    // outer: the window's place on the screen and its size with the frame of a classic dialog.
    SessionDialog(const QString& caption, QRect outer, QWidget* parent);

    QLabel* addText(const QString& text, QPoint position);
    InputLine* addField(const QString& objectName, QRect geometry);
    QPushButton* addButton(const QString& text, DialogButton button, QRect geometry);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace vantora::ui
