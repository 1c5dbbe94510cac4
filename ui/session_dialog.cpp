// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session_dialog.h"

#include "ui/engine_text.h"
#include "ui/input_line.h"
#include "ui/layout_builder.h"
#include "ui/screen_place.h"
#include "ui/window_frame.h"
#include "ui/x11_window_type.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

namespace vantora::ui {

SessionDialog::SessionDialog(Dialog dialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      layout_(layout::layoutOf(dialog))
{
    setWindowTitle(toQString(caption(dialog)));
    setAccessibleDescription(toQString(layout::descriptionOf(layout_)));
    setFont(toQFont(layout::WindowFont));
    const QRect outer = toQRect(layout_.outer);
    setFixedSize(clientSize(outer.size()));
    move(placeOnScreen(outer));
    const DialogFields start;
    for (const layout::Control& control : layout_.controls) {
        QWidget* widget = makeControl(control, this);
        widgets_.push_back(widget);
        if (control.field != nullptr) {
            auto* field = static_cast<InputLine*>(widget);
            field->setText(toQString((start.*control.field).text()));
            fields_.push_back(field);
        }
        if (control.button) {
            connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                    [this, button = *control.button] { emit buttonPressed(button); });
        }
    }
    // A close box only, as on the main window; the dialog stays the main window's own (WM_TRANSIENT_FOR), so that it
    // is never minimised without it.
    winId();
    markAsToolbar(*windowHandle());
}

QStringList SessionDialog::fieldTexts() const
{
    QStringList texts;
    for (const InputLine* field : fields_) {
        texts << field->text();
    }
    return texts;
}

void SessionDialog::setFieldTexts(const QStringList& texts)
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // value() yields an empty string past the end, so a list that is too short clears the
        // remaining fields.
        fields_[i]->setText(texts.value(static_cast<qsizetype>(i)));
    }
}

QWidget* SessionDialog::widgetOf(const layout::Control* control) const
{
    const auto controls = layout_.controls;
    if (control < controls.data() || control >= controls.data() + controls.size()) {
        return nullptr;
    }
    return widgets_[static_cast<std::size_t>(control - controls.data())];
}

void SessionDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange comes on losing the activation too, hence the check. A layout with this
    // flag needs at least one field, because front() requires one.
    if (layout_.fieldFocusedOnActivation && event->type() == QEvent::ActivationChange && isActiveWindow()) {
        fields_.front()->setFocus(Qt::OtherFocusReason);
    }
}

void SessionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The player works the dialogs by the keyboard: the control that Enter or Space works is marked from the moment
    // the dialog opens, as after a Tab, not only once the focus has moved.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void SessionDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only the button that has the focus takes Enter; in a field it does nothing.
        if (auto* push = qobject_cast<QPushButton*>(focusWidget())) {
            push->click();
        }
        // Accepted even when no button was clicked, so that QDialog does not get the key and look
        // for a default button.
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void SessionDialog::closeEvent(QCloseEvent* event)
{
    // A dialog that is already hidden has nobody waiting for an answer, so it closes without
    // reporting a press.
    if (!isVisible()) {
        event->accept();
        return;
    }
    // The handler in openDialog() runs before emit returns, so the visibility tested next already
    // reflects its decision.
    emit buttonPressed(DialogButton::CloseBox);
    // Whoever showed the dialog has hidden it by now, or keeps it open.
    if (isVisible()) {
        event->ignore();
    } else {
        event->accept();
    }
}

} // namespace vantora::ui
