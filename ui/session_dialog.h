// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_port.h"
#include "layout/window_layout.h"

#include <QDialog>
#include <QStringList>

#include <vector>

namespace vantora::ui {

class InputLine;

// A dialog as its description in layout/ has it: a fixed window at a fixed place on the screen, created once, shown
// modally and only hidden again, so that its fields keep their texts. A dialog is input to output: it shows the field
// texts it is given, reports every button and the close box through buttonPressed() and decides nothing itself;
// whoever shows it closes it. No button is a default button: Enter presses only the button that has the focus, and
// Esc does nothing.
class SessionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SessionDialog(Dialog dialog, QWidget* parent = nullptr);

    // The texts of the input fields in tab order; none for a dialog without fields.
    QStringList fieldTexts() const;
    void setFieldTexts(const QStringList& texts);
    // The widget of one of the dialog's controls in its description; none for another's.
    QWidget* widgetOf(const layout::Control* control) const;

public slots:
    // Esc calls this; the dialogs stay open.
    void reject() override {}

signals:
    void buttonPressed(vantora::DialogButton button);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const layout::DialogLayout& layout_;
    std::vector<InputLine*> fields_;
    std::vector<QWidget*> widgets_; // in the order of the description's controls
};

} // namespace vantora::ui
