// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the main window and the seven dialogs look, without any toolkit: every control's kind, caption, place and size,
// font, colour and tab order, as a front end builds them. The captions of the dialogs, their fields and buttons and
// the games' check boxes are read from the engine's descriptions; everything else a window shows is written here
// once. Places and sizes are pixels at 96 dpi, for a client area whose top left corner is (0, 0).

#include "engine/dialog_description.h"
#include "engine/game_description.h"
#include "engine/session_state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantora::layout {

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0; // 0 with a height of 0: as large as the caption needs
    int height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Colour
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Colour&, const Colour&) = default;
};

// "MS Sans Serif", sized in points, is the font of every window; "Arial", sized in pixels, that of the number grid.
enum class Face : std::uint8_t { SansSerif, Arial };

struct Font
{
    Face face = Face::SansSerif;
    int size = 8;
    bool bold = false;

    friend bool operator==(const Font&, const Font&) = default;
};

enum class Kind : std::uint8_t {
    Text,     // a fixed caption
    Display,  // a text that the program writes
    Field,    // a one-line input
    Button,   // a push button; none is a default button, so Enter presses only the one that has the focus
    CheckBox, // widened where the font needs more room for its caption than its place has
};

enum class Align : std::uint8_t { Left, Right, Centre };

// What a control of the main window does when it is pressed, or Enter is pressed on it: the command that the window's
// controller runs for it.
enum class Does : std::uint8_t {
    Nothing,
    PlayCoup,   // the input: Enter plays the coup typed
    Reset,      // "Reset"
    OpenDialog, // opens the dialog of `opens`
    SwitchGame, // a game's check box; Enter on it plays the coup typed
    TakeBack,   // takes back the last command, as Ctrl+Z
};

// One control. Those that take the focus do so in the order of their window's list.
struct Control
{
    Kind kind = Kind::Text;
    std::string_view name{};    // the object name by which tests and screen readers find it
    std::string_view caption{}; // a field's text at the program start is that of DialogFields{}
    Rect place{};
    std::optional<Font> font{}; // none: the window's
    std::optional<Colour> colour{};
    std::optional<Colour> background{};
    Align align = Align::Left;
    bool top = false; // its text at the top of its place rather than in the middle
    std::string_view accessibleName{};
    std::optional<DialogButton> button{};  // a dialog's button
    DialogField field = nullptr;           // a dialog's field
    const GameDescription* game = nullptr; // a game's check box
    Does does = Does::Nothing;             // a control of the main window
    std::optional<Dialog> opens{};         // with Does::OpenDialog: the dialog it opens
    int number = -1;                       // one of a row of like controls, numbered in its name ("cell17")
};

// A dialog: its caption, its outer place on the screen the layout was made for (frame included) and its controls.
struct DialogLayout
{
    Dialog dialog;
    Rect outer;
    std::span<const Control> controls;
    bool fieldFocusedOnActivation = false; // its first field takes the focus every time the dialog becomes active
    bool textsDescribe = true;             // its text lines, read in a row, tell what it is for (not mere captions)
};

// A raised frame in the main window that holds controls of its own, placed in it.
struct PanelLayout
{
    std::string_view name;
    std::string_view accessibleName;
    Rect place;
    std::span<const Control> controls;
};

// An item of the menu bar or of one of its menus: a command that opens a dialog, a menu, or an item that does nothing.
struct MenuItem
{
    std::string_view caption;
    std::optional<Dialog> opens{};
    std::span<const MenuItem> items{};
    std::string_view accessibleName{}; // where the caption says nothing
};

struct MainWindowLayout
{
    std::string_view caption;
    Rect outer; // the place on the screen the layout was made for, and the size with frame and menu bar
    std::span<const MenuItem> menu;
    std::string_view menuName;         // the menu bar's, for screen readers; each menu's is its caption
    std::span<const Control> controls; // the commands and the game switches, in tab order
    PanelLayout permanence;
    PanelLayout grid;
    PanelLayout bankroll;
    Control date;
};

// The frame of a classic desktop, around every window's client area.
inline constexpr int FrameBorder = 3;
inline constexpr int TitleBarHeight = 19;
inline constexpr int MenuBarHeight = 19;

// The font of every window.
inline constexpr Font WindowFont{};

namespace detail {

constexpr std::string_view buttonName(DialogButton button)
{
    switch (button) {
    case DialogButton::Ok:
        return "okButton";
    case DialogButton::Beenden:
        return "beendenButton";
    case DialogButton::Weiterspielen:
        return "weiterspielenButton";
    case DialogButton::Schliessen:
        return "schliessenButton";
    case DialogButton::CloseBox:
        break;
    }
    return {};
}

constexpr Control text(std::string_view caption, int x, int y)
{
    return {.kind = Kind::Text, .caption = caption, .place = {x, y, 0, 0}};
}

constexpr Control button(DialogButton button, Rect place)
{
    return {.kind = Kind::Button,
            .name = buttonName(button),
            .caption = describe(button).caption,
            .place = place,
            .button = button};
}

constexpr Control field(DialogField field, std::string_view name, Rect place, std::string_view accessibleName)
{
    return {.kind = Kind::Field, .name = name, .place = place, .accessibleName = accessibleName, .field = field};
}

inline constexpr Control AnfangssaldoControls[] = {
    text("Bitte geben Sie hier Ihren Anfangssaldo ein:", 8, 8),
    field(&DialogFields::StartBalanceField, "startBalanceField", {48, 24, 121, 21},
          "Bitte geben Sie hier Ihren Anfangssaldo ein"),
    button(DialogButton::Ok, {72, 56, 75, 25}),
};

inline constexpr Control FiktiverVerlustControls[] = {
    text("Hier können Sie einen fiktiven Verlust", 8, 8),
    text("eingeben. Erst wenn dieser erreicht", 8, 24),
    text("ist, beginnt das Programm, die  Sätze", 8, 40),
    text("anzuzeigen. ", 8, 56),
    text("Endsaldo eingeben, ab wann gespielt", 8, 72),
    text("werden soll:", 8, 92),
    field(&DialogFields::PlayStartField, "playStartField", {72, 88, 41, 21},
          "Endsaldo eingeben, ab wann gespielt werden soll"),
    button(DialogButton::Ok, {56, 118, 75, 25}),
};

inline constexpr Control HubControls[] = {
    text("Maximalverlust:", 16, 16),
    field(&DialogFields::MaxLossField, "maxLossField", {96, 8, 57, 21}, "Maximalverlust"),
    text("Stücke", 160, 16),
    text("Gewinnziel:", 16, 48),
    field(&DialogFields::WinGoalField, "winGoalField", {96, 40, 57, 21}, "Gewinnziel"),
    text("Stücke", 160, 48),
    button(DialogButton::Ok, {64, 72, 75, 25}),
};

inline constexpr Control BeendenMitGewinnControls[] = {
    text("Ihr Gewinnziel ist erreicht.", 16, 8),
    text("Herzlichen Glückwunsch!", 16, 24),
    button(DialogButton::Beenden, {40, 40, 75, 25}),
    button(DialogButton::Weiterspielen, {40, 72, 75, 25}),
};

inline constexpr Control VerlustbegrenzungControls[] = {
    text("Leider Pech gehabt.", 40, 16),
    text("Ihr Maximalverlust ist erreicht!", 16, 32),
    button(DialogButton::Beenden, {48, 48, 75, 25}),
    button(DialogButton::Weiterspielen, {48, 80, 75, 25}),
};

inline constexpr Control BeendenFrageControls[] = {
    text("Wirklich Beenden?", 40, 8),
    button(DialogButton::Beenden, {40, 24, 81, 25}),
    button(DialogButton::Weiterspielen, {40, 56, 81, 25}),
};

inline constexpr Control InfoControls[] = {
    text("Vantora 3.0 - Crest Version ", 24, 16),
    text("Freie Software der", 24, 32),
    text("Vantora-Autoren", 48, 48),
    text("Lizenz: GPL-3.0-or-later", 48, 64),
    button(DialogButton::Schliessen, {56, 80, 75, 25}),
};

} // namespace detail

// In the order of Dialog. The dialogs open left of the main window, their right edges at 948 to 950. "Beenden mit
// Gewinn" is 12 pixels wider than the classic desktop needed, so that its caption stays whole beside a window icon
// and a close box in today's title fonts; it grows to the left, and its controls keep their places.
inline constexpr std::array<DialogLayout, DialogDescriptions.size()> DialogLayouts{{
    {Dialog::Anfangssaldo, {717, 4, 233, 127}, detail::AnfangssaldoControls, true},
    {Dialog::FiktiverVerlust, {744, 3, 205, 195}, detail::FiktiverVerlustControls},
    {Dialog::Hub, {736, 3, 213, 150}, detail::HubControls, false, false},
    {Dialog::BeendenMitGewinn, {762, 3, 186, 142}, detail::BeendenMitGewinnControls},
    {Dialog::Verlustbegrenzung, {772, 1, 178, 153}, detail::VerlustbegrenzungControls},
    {Dialog::BeendenFrage, {780, 4, 169, 121}, detail::BeendenFrageControls},
    {Dialog::Info, {748, 3, 201, 150}, detail::InfoControls},
}};

constexpr const DialogLayout& layoutOf(Dialog dialog)
{
    return DialogLayouts[static_cast<std::size_t>(dialog)];
}

// What a screen reader says of the dialog besides its caption: its text lines in a row, one blank between words; none
// where the texts only caption its fields.
inline std::string descriptionOf(const DialogLayout& dialog)
{
    std::string description;
    if (!dialog.textsDescribe) {
        return description;
    }
    for (const Control& control : dialog.controls) {
        if (control.kind != Kind::Text) {
            continue;
        }
        for (const char c : control.caption) {
            if (c != ' ' || (!description.empty() && description.back() != ' ')) {
                description += c;
            }
        }
        if (!description.empty() && description.back() != ' ') {
            description += ' ';
        }
    }
    if (!description.empty()) {
        description.pop_back();
    }
    return description;
}

namespace detail {

constexpr Control checkBox(const GameDescription& game, std::string_view name, Rect place)
{
    return {.kind = Kind::CheckBox,
            .name = name,
            .caption = game.caption,
            .place = place,
            .game = &game,
            .does = Does::SwitchGame};
}

inline constexpr MenuItem FileMenu[] = {
    {"1. Anfangssaldo eingeben", Dialog::Anfangssaldo},
    {"2. Spielbeginn festlegen", Dialog::FiktiverVerlust},
    {"Beenden", Dialog::BeendenFrage},
};

inline constexpr MenuItem MenuBar[] = {
    {"Datei", {}, FileMenu},
    // Stands between "Datei" and "Info" and does nothing.
    {"                             ", {}, {}, "Abstand"},
    {"Info", Dialog::Info},
};

inline constexpr Control MainControls[] = {
    {.kind = Kind::Text, .caption = "Eingabe", .place = {16, 12, 47, 13}, .font = Font{.bold = true}},
    // Shows the input of the session state.
    {.kind = Kind::Field,
     .name = "inputBox",
     .place = {67, 8, 33, 21},
     .accessibleName = "Eingabe",
     .does = Does::PlayCoup},
    {.kind = Kind::Button, .name = "resetButton", .caption = "Reset", .place = {112, 6, 65, 25}, .does = Does::Reset},
    checkBox(GameDescriptions[0], "sevenNumberGame", {16, 40, 145, 17}),
    // Lies over the right part of the "Vantora" box, whose caption stays clear of it.
    {.kind = Kind::Button,
     .name = "hubButton",
     .caption = "Hub ein",
     .place = {112, 34, 65, 25},
     .does = Does::OpenDialog,
     .opens = Dialog::Hub},
    checkBox(GameDescriptions[1], "sleeperGame", {16, 64, 113, 17}),
    checkBox(GameDescriptions[2], "favouriteGame", {16, 88, 97, 17}),
};

inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour Red{255, 0, 0};
inline constexpr Colour Green{0, 128, 0};
inline constexpr Colour Lime{0, 255, 0};
inline constexpr Colour Yellow{255, 255, 0};

// The permanence column: twelve cells, the newest coup at the top; their colours are the coups'.
inline constexpr auto HistoryCells = [] {
    std::array<Control, 12> cells{};
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
        cells[static_cast<std::size_t>(k)] = {.kind = Kind::Display,
                                              .name = "historyCell",
                                              .place = {8, 8 + 16 * k, 33, 13},
                                              .font = Font{.bold = true},
                                              .align = Align::Centre,
                                              .number = k + 1};
    }
    return cells;
}();

// The captions of the grid's cells, "0" to "36".
inline constexpr auto NumberDigits = [] {
    std::array<char, 2 * static_cast<std::size_t>(NumberCount)> digits{};
    for (int n = 0; n < NumberCount; ++n) {
        const std::size_t i = 2 * static_cast<std::size_t>(n);
        digits[i] = static_cast<char>('0' + (n < 10 ? n : n / 10));
        digits[i + 1] = n < 10 ? '\0' : static_cast<char>('0' + n % 10);
    }
    return digits;
}();

constexpr std::string_view numberText(int n)
{
    return {&NumberDigits[2 * static_cast<std::size_t>(n)], n < 10 ? 1U : 2U};
}

// The number grid: a cell for each number, 0 above the three columns of 1 to 36, shown where the number is bet; below
// them the strip with the count of coups.
inline constexpr auto GridControls = [] {
    std::array<Control, NumberCount + 2> controls{};
    for (int n = 0; n < NumberCount; ++n) {
        const int index = n - 1;
        controls[static_cast<std::size_t>(n)] = {
            .kind = Kind::Display,
            .name = "cell",
            .caption = numberText(n),
            .place = n == 0 ? Rect{32, 8, 41, 17} : Rect{8 + 32 * (index % 3), 32 + 24 * (index / 3), 25, 17},
            .font = Font{.face = Face::Arial, .size = 16, .bold = true},
            .colour = n == 0                        ? Green
                      : isRed(static_cast<Coup>(n)) ? Red
                                                    : Black,
            .align = Align::Centre,
            .number = n};
    }
    const Font strip{.size = 10, .bold = true};
    controls[NumberCount] = {.kind = Kind::Text,
                             .caption = "Coup:",
                             .place = {0, 315, 49, 30},
                             .font = strip,
                             .colour = Yellow,
                             .background = Black,
                             .align = Align::Right};
    controls[NumberCount + 1] = {.kind = Kind::Display,
                                 .name = "coupDisplay",
                                 .caption = "--",
                                 .place = {48, 315, 57, 30},
                                 .font = strip,
                                 .colour = Yellow,
                                 .background = Black,
                                 .align = Align::Centre};
    return controls;
}();

// The bankroll: a row for each display, its caption at the left edge, the value right-aligned in its area on the
// caption's baseline, then the unit.
constexpr std::array<Control, 3> bankrollRow(int top, std::string_view caption, std::string_view name, int valueLeft,
                                             int valueWidth, int unitLeft)
{
    return {{text(caption, 8, top),
             {.kind = Kind::Display,
              .name = name,
              .place = {valueLeft, top, valueWidth, 13},
              .align = Align::Right,
              .top = true},
             text("Stücke", unitLeft, top)}};
}

inline constexpr auto BankrollControls = [] {
    const std::array<std::array<Control, 3>, 4> rows{{
        bankrollRow(8, "Anfangssaldo:", "startBalanceDisplay", 75, 46, 128),
        bankrollRow(24, "Einsatz Coup:", "stakeDisplay", 75, 46, 127),
        bankrollRow(40, "Gewinn:", "winDisplay", 75, 46, 127),
        bankrollRow(56, "Saldo Neu:", "balanceDisplay", 88, 33, 127),
    }};
    std::array<Control, 12> controls{};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        controls[i] = rows[i / 3][i % 3];
    }
    return controls;
}();

} // namespace detail

inline constexpr MainWindowLayout MainWindow{
    .caption = "vantora Crest Version",
    .outer = {952, 2, 196, 631},
    .menu = detail::MenuBar,
    .menuName = "Menüleiste",
    .controls = detail::MainControls,
    .permanence = {"permanencePanel", "Permanenz", {8, 112, 49, 209}, detail::HistoryCells},
    .grid = {"gridPanel", {}, {72, 112, 105, 345}, detail::GridControls},
    .bankroll = {"bankrollPanel", "Kasse", {8, 464, 169, 81}, detail::BankrollControls},
    .date = {.kind = Kind::Display, .name = "dateDisplay", .place = {72, 552, 0, 0}, .accessibleName = "Datum"},
};

// What only the page shows beside the main window: a take-back button, since a touch screen has no Ctrl+Z, and in
// the menu "Datei", before its last item, the commands that save the journal as a file or bring one in to resume,
// since a browser keeps its journals to itself.
inline constexpr Control TakeBackButton{
    .kind = Kind::Button, .name = "takeBack", .caption = "Zurücknehmen", .does = Does::TakeBack};
struct FileCommand
{
    std::string_view name; // the page's action
    std::string_view caption;
};
inline constexpr std::array<FileCommand, 2> PageFileCommands{{
    {"exportJournal", "Sitzung speichern"},
    {"importJournal", "Sitzung öffnen"},
}};

// The value of the bankroll panel's row, from the top: the start balance, the stake, the win, the balance.
inline std::string bankrollValue(const Displays& shown, std::size_t row)
{
    switch (row) {
    case 0:
        return shown.StartBalanceDisplay;
    case 1:
        return std::string(shown.StakeDisplay.text().view());
    case 2:
        return std::string(shown.WinDisplay.text().view());
    default:
        return std::string(shown.BalanceDisplay.text().view());
    }
}

// The colour of a cell of the permanence column.
constexpr Colour colourOf(CellColour colour)
{
    switch (colour) {
    case CellColour::Red:
        return detail::Red;
    case CellColour::Lime:
        return detail::Lime;
    case CellColour::Black:
        break;
    }
    return detail::Black;
}

} // namespace vantora::layout
