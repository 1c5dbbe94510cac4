// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

class QTextEdit;

namespace vantora::ui {

// The error message box of a refused text. The message quotes what was typed, which may be a paste of any length
// with no blank in it, and Qt's message box would show such a text on one line running off the screen, or lines
// reaching below it. Here the message is shown in a read-only view that wraps at blanks where it can and anywhere
// else where it must, and that scrolls once the text is taller than the screen allows; the box keeps to the
// available area of its parent's screen. The box itself stays Qt's: its text() is the exact message, shown and read
// to screen readers as plain text, with Qt's icon and OK button.
class ErrorMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    ErrorMessageBox(const QString& caption, const QString& message, QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeView();
    QSize viewSize();
    QMargins windowFrame() const;

    QTextEdit* view_;
};

} // namespace vantora::ui
