// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bankroll_panel.h"

#include "layout/accessible_names.h"
#include "ui/engine_text.h"
#include "ui/layout_builder.h"

#include <QLabel>

namespace vantora::ui {

// Fills rows_ from the layout table, pairing each Display control's label with the captions of its
// two neighbours; render() then rewrites only those labels.
BankrollPanel::BankrollPanel(QWidget* parent) : QFrame(parent)
{
    const layout::PanelLayout& panel = layout::MainWindow.bankroll;
    setObjectName(toQString(panel.name));
    setAccessibleName(toQString(panel.accessibleName));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(panel.place.width, panel.place.height);
    // Each value stands between its caption and its unit.
    const std::vector<QWidget*> widgets = makeControls(panel.controls, this);
    std::size_t row = 0;
    // Both ends are left out because i - 1 and i + 1 are read: 12 widgets give i from 1 to 10.
    for (std::size_t i = 1; i + 1 < widgets.size(); ++i) {
        if (panel.controls[i].kind == layout::Kind::Display) {
            // A fifth Display makes at() throw; with fewer than four, showValue() would
            // dereference a null label. The cast is unchecked, so every Display must be a QLabel.
            rows_.at(row++) = {toQString(panel.controls[i - 1].caption), static_cast<QLabel*>(widgets[i]),
                               toQString(panel.controls[i + 1].caption)};
        }
    }
    render(Displays{});
}

void BankrollPanel::render(const Displays& displays)
{
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        showValue(rows_[row], toQString(layout::bankrollValue(displays, row)));
    }
}

void BankrollPanel::showValue(const Row& row, const QString& text)
{
    row.value->setText(text);
    // Holds the value itself, so it is rebuilt with every new text.
    row.value->setAccessibleName(
        toQString(layout::withCaption(row.caption.toStdString(), text.toStdString(), row.unit.toStdString())));
}

} // namespace vantora::ui
