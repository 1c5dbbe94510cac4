// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/number_grid.h"

#include "layout/accessible_names.h"
#include "ui/engine_text.h"
#include "ui/layout_builder.h"

#include <QLabel>

namespace vantora::ui {

// Makes the grid's labels from the layout and sorts them by role: numbered cells, the counter and
// its caption. render() then shows the cells in the bet and writes the counter, setting the
// screen-reader names in step. The layout must supply every cell and the counter, since render()
// tests none for null.
NumberGrid::NumberGrid(QWidget* parent) : QFrame(parent)
{
    const layout::PanelLayout& panel = layout::MainWindow.grid;
    setObjectName(toQString(panel.name));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(panel.place.width, panel.place.height);
    const std::vector<QWidget*> widgets = makeControls(panel.controls, this);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const layout::Control& control = panel.controls[i];
        auto* label = static_cast<QLabel*>(widgets[i]);
        if (control.number >= 0) {
            // The number is the index, so 17 goes to cells_[17], the slot render() pairs with
            // bets.test(17).
            cells_.at(static_cast<std::size_t>(control.number)) = label;
        } else if (control.kind == layout::Kind::Display) {
            coupDisplay_ = label;
        } else {
            coupCaption_ = label->text();
        }
    }
}

void NumberGrid::render(const NumberSet& bets, const NumberDisplay& coupCount)
{
    for (std::size_t n = 0; n < cells_.size(); ++n) {
        cells_[n]->setVisible(bets.test(n));
    }
    setAccessibleName(toQString(layout::betsName(bets)));
    // Converted once, so the shown count and the spoken one agree.
    const DisplayText count = coupCount.text();
    coupDisplay_->setText(toQString(count));
    coupDisplay_->setAccessibleName(toQString(layout::withCaption(coupCaption_.toStdString(), count)));
}

} // namespace vantora::ui
