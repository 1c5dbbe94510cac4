// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace vantora::ui {

// A one-line input that selects its whole text whenever the focus enters it other than by a mouse click, so that
// typing replaces what stood there. Coming back to the window (after a dialog, a message or another program) is not
// entering it: a text that was left half typed keeps its caret.
class InputLine : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool leftWithWindow_ = false;
};

} // namespace vantora::ui
