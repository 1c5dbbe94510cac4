// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session_dialog.h"

#include "ui/fonts.h"
#include "ui/input_line.h"
#include "ui/screen_place.h"
#include "ui/window_frame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace vantora::ui {

namespace {

QString buttonName(DialogButton button)
{
    switch (button) {
    case DialogButton::Ok:
        return QStringLiteral("okButton");
    case DialogButton::Beenden:
        return QStringLiteral("beendenButton");
    case DialogButton::Weiterspielen:
        return QStringLiteral("weiterspielenButton");
    case DialogButton::Schliessen:
        return QStringLiteral("schliessenButton");
    case DialogButton::CloseBox:
        break;
    }
    return {};
}

} // namespace

SessionDialog::SessionDialog(const QString& caption, QRect outer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    setFont(sansSerifFont());
    setFixedSize(clientSize(outer.size()));
    move(placeOnScreen(outer));
}

QLabel* SessionDialog::addText(const QString& text, QPoint position)
{
    auto* label = new QLabel(text, this);
    label->move(position);
    label->adjustSize();
    return label;
}

InputLine* SessionDialog::addField(const QString& objectName, QRect geometry)
{
    auto* field = new InputLine(this);
    field->setObjectName(objectName);
    field->setGeometry(geometry);
    return field;
}

QPushButton* SessionDialog::addButton(const QString& text, DialogButton button, QRect geometry)
{
    auto* push = new QPushButton(text, this);
    push->setObjectName(buttonName(button));
    push->setGeometry(geometry);
    push->setAutoDefault(false);
    push->setDefault(false);
    connect(push, &QPushButton::clicked, this, [this, button] { emit buttonPressed(button); });
    return push;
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
    if (!isVisible()) {
        event->accept();
        return;
    }
    emit buttonPressed(DialogButton::CloseBox);
    // Whoever showed the dialog has hidden it by now, or keeps it open.
    if (isVisible()) {
        event->ignore();
    } else {
        event->accept();
    }
}

} // namespace vantora::ui
