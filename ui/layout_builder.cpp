// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout_builder.h"

#include "ui/engine_text.h"
#include "ui/fonts.h"
#include "ui/input_line.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace vantora::ui {

namespace {

// Turns layout descriptions into child widgets of a given parent. makeControls hands each entry to
// makeControl, which picks the widget class by kind, then applies name, font, accessible name and
// finally position. The font has to precede the position, because the size of some widgets is
// measured from their text. The parent owns the widgets, so callers must not delete the returned
// pointers separately.
Qt::Alignment alignmentOf(const layout::Control& control)
{
    Qt::Alignment alignment = control.top ? Qt::AlignTop : Qt::AlignVCenter;
    switch (control.align) {
    case layout::Align::Left:
        return alignment | Qt::AlignLeft;
    case layout::Align::Right:
        return alignment | Qt::AlignRight;
    case layout::Align::Centre:
        break;
    }
    return alignment | Qt::AlignHCenter;
}

QLabel* makeLabel(const layout::Control& control, QWidget* parent)
{
    auto* label = new QLabel(toQString(control.caption), parent);
    // Left and vertically centred is what a QLabel does by itself, so only other alignments are
    // set.
    if (control.align != layout::Align::Left || control.top) {
        label->setAlignment(alignmentOf(control));
    }
    // A child label does not paint its own background by default; without this the Window colour
    // set below would not show.
    if (control.background) {
        label->setAutoFillBackground(true);
    }
    if (control.colour || control.background) {
        QPalette palette = label->palette();
        if (control.colour) {
            palette.setColor(QPalette::WindowText, toQColor(*control.colour));
        }
        if (control.background) {
            palette.setColor(QPalette::Window, toQColor(*control.background));
        }
        label->setPalette(palette);
    }
    return label;
}

QPushButton* makeButton(const layout::Control& control, QWidget* parent)
{
    auto* button = new QPushButton(toQString(control.caption), parent);
    // Inside a QDialog a push button is auto-default unless told otherwise, and could then answer
    // Enter.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

QFont toQFont(layout::Font font)
{
    return font.face == layout::Face::Arial ? arialFont(font.size, font.bold) : sansSerifFont(font.size, font.bold);
}

QWidget* makeControl(const layout::Control& control, QWidget* parent)
{
    QWidget* widget = nullptr;
    switch (control.kind) {
    case layout::Kind::Text:
    case layout::Kind::Display:
        widget = makeLabel(control, parent);
        break;
    case layout::Kind::Field:
        widget = new InputLine(parent);
        break;
    case layout::Kind::Button:
        widget = makeButton(control, parent);
        break;
    case layout::Kind::CheckBox:
        widget = new QCheckBox(toQString(control.caption), parent);
        break;
    }
    if (!control.name.empty()) {
        // A negative number means none: "x" with 3 becomes "x3", with -1 it stays "x".
        widget->setObjectName(toQString(control.name) +
                              (control.number >= 0 ? QString::number(control.number) : QString()));
    }
    if (control.font) {
        widget->setFont(toQFont(*control.font));
    }
    if (!control.accessibleName.empty()) {
        widget->setAccessibleName(toQString(control.accessibleName));
    }
    QRect place = toQRect(control.place);
    if (control.kind == layout::Kind::CheckBox) {
        // Widened where a substitute font needs more room than the caption had; nothing lies to their right.
        place.setWidth(std::max(place.width(), widget->sizeHint().width()));
    }
    // A place with no width or height gives only the corner. A widget with a caption then takes
    // the size of its text; one without keeps its size until the caller fills it, as MainWindow
    // does with its date label.
    if (!place.isEmpty()) {
        widget->setGeometry(place);
    } else {
        widget->move(place.topLeft());
        if (!control.caption.empty()) {
            widget->adjustSize();
        }
    }
    return widget;
}

std::vector<QWidget*> makeControls(std::span<const layout::Control> controls, QWidget* parent)
{
    // Entry i of the result belongs to controls[i]; MainWindow pairs the two by index.
    std::vector<QWidget*> widgets;
    widgets.reserve(controls.size());
    for (const layout::Control& control : controls) {
        widgets.push_back(makeControl(control, parent));
    }
    return widgets;
}

} // namespace vantora::ui
