// SPDX-License-Identifier: GPL-3.0-or-later
// The description of the windows against the engine's descriptions: each dialog shows the fields and buttons its
// description lists, in their order; each dialog the user opens has one command in the main window, and each game one
// check box; every control lies inside its window and is found by a name of its own.

#include "layout/window_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vantora::layout {
namespace {

std::string nameOf(const Control& control)
{
    return std::string(control.name) + (control.number >= 0 ? std::to_string(control.number) : "");
}

// The controls lie inside the area; those with a name have one that no other control of the window has.
void expectInside(const std::span<const Control> controls, int width, int height, std::set<std::string>& names,
                  const std::string& where)
{
    for (const Control& c : controls) {
        const std::string what = where + " " + nameOf(c) + std::string(c.caption);
        EXPECT_GE(c.place.x, 0) << what;
        EXPECT_GE(c.place.y, 0) << what;
        EXPECT_LE(c.place.x + c.place.width, width) << what;
        EXPECT_LE(c.place.y + c.place.height, height) << what;
        if (!c.name.empty()) {
            EXPECT_TRUE(names.insert(nameOf(c)).second) << what << " has a name twice";
        }
    }
}

TEST(WindowLayout, EachDialogShowsTheFieldsAndButtonsOfItsDescription)
{
    for (std::size_t i = 0; i < DialogLayouts.size(); ++i) {
        const DialogLayout& dialog = DialogLayouts[i];
        const DialogDescription& description = describe(dialog.dialog);
        EXPECT_EQ(static_cast<std::size_t>(dialog.dialog), i);
        std::vector<DialogField> fields;
        std::vector<DialogButton> buttons;
        for (const Control& c : dialog.controls) {
            if (c.kind == Kind::Field) {
                fields.push_back(c.field);
                EXPECT_FALSE(c.accessibleName.empty()) << c.name;
            }
            if (c.kind == Kind::Button) {
                ASSERT_TRUE(c.button) << c.name;
                buttons.push_back(*c.button);
                EXPECT_EQ(c.caption, describe(*c.button).caption);
            }
        }
        EXPECT_EQ(fields, std::vector<DialogField>(description.fields.begin(), description.fields.end()))
            << description.caption;
        EXPECT_EQ(buttons, std::vector<DialogButton>(description.buttons.begin(), description.buttons.end()))
            << description.caption;
        EXPECT_TRUE(!dialog.fieldFocusedOnActivation || !fields.empty()) << description.caption;

        std::set<std::string> names;
        expectInside(dialog.controls, dialog.outer.width - 2 * FrameBorder,
                     dialog.outer.height - 2 * FrameBorder - TitleBarHeight, names, std::string(description.caption));
    }
}

void countOpened(std::span<const MenuItem> items, std::vector<int>& opened)
{
    for (const MenuItem& item : items) {
        if (item.opens) {
            ++opened[static_cast<std::size_t>(*item.opens)];
        }
        EXPECT_TRUE(item.caption.find_first_not_of(' ') != std::string_view::npos || !item.accessibleName.empty())
            << "a blank menu item without a name";
        countOpened(item.items, opened);
    }
}

TEST(WindowLayout, TheMainWindowOpensEachDialogOfTheUserOnceAndSwitchesEachGame)
{
    std::vector<int> opened(DialogDescriptions.size());
    countOpened(MainWindow.menu, opened);
    std::vector<const GameDescription*> games;
    for (const Control& c : MainWindow.controls) {
        if (c.opens) {
            ++opened[static_cast<std::size_t>(*c.opens)];
        }
        if (c.kind == Kind::CheckBox) {
            ASSERT_NE(c.game, nullptr) << c.name;
            EXPECT_EQ(c.caption, c.game->caption);
            games.push_back(c.game);
        }
    }
    for (const DialogDescription& d : DialogDescriptions) {
        EXPECT_EQ(opened[static_cast<std::size_t>(d.dialog)], d.userOpens ? 1 : 0) << d.caption;
    }
    std::vector<const GameDescription*> described;
    for (const GameDescription& game : GameDescriptions) {
        described.push_back(&game);
    }
    EXPECT_EQ(games, described);
}

TEST(WindowLayout, EveryControlOfTheMainWindowLiesInsideItsPanel)
{
    const int width = MainWindow.outer.width - 2 * FrameBorder;
    const int height = MainWindow.outer.height - 2 * FrameBorder - TitleBarHeight - MenuBarHeight;
    std::set<std::string> names;
    expectInside(MainWindow.controls, width, height, names, "main window");
    for (const PanelLayout* panel : {&MainWindow.permanence, &MainWindow.grid, &MainWindow.bankroll}) {
        const std::string where(panel->name);
        EXPECT_TRUE(names.insert(where).second) << where;
        EXPECT_LE(panel->place.x + panel->place.width, width) << where;
        EXPECT_LE(panel->place.y + panel->place.height, height) << where;
        expectInside(panel->controls, panel->place.width, panel->place.height, names, where);
    }
    // The grid has a cell for each number, and the permanence column one for each cell of the history.
    std::set<int> numbers;
    for (const Control& c : MainWindow.grid.controls) {
        if (c.number >= 0) {
            numbers.insert(c.number);
        }
    }
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(NumberCount));
    EXPECT_EQ(MainWindow.permanence.controls.size(), Displays{}.HistoryColumn.size());
}

} // namespace
} // namespace vantora::layout
