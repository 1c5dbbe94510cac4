// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window in its own process, driven through its controls as the user drives them: the session start,
// coups with a win and a failed entry, each dialog opened, answered and closed, the fields kept between openings,
// Reset and Ctrl+Z. Under Wine the windows need an X display; without one the tests are skipped.

#include "engine/session.h"
#include "layout/window_layout.h"
#include "modal_driver.h"
#include "script/session_journal.h"
#include "win32/application_title.h"
#include "win32/layout_builder.h"
#include "win32/main_window.h"
#include "win32/session_dialog.h"
#include "win32/text.h"
#include "win32/win32_session_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <oleacc.h>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantora::win32 {
namespace {

using testing::click;
using testing::ModalDriver;
using testing::type;

bool underWineWithoutDisplay()
{
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine && GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0;
}

std::string textOf(HWND window)
{
    return toUtf8(windowText(window));
}

// The id of the menu command with this caption, in the menu bar or one of its menus.
UINT menuCommand(HMENU menu, std::string_view caption)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (const UINT id = menuCommand(sub, caption); id != 0) {
                return id;
            }
        } else if (toUtf8(text) == caption) {
            return GetMenuItemID(menu, i);
        }
    }
    return 0;
}

// The control of a dialog window by its caption or, for a field, by its place in the tab order.
HWND buttonOf(HWND dialog, std::string_view caption)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t type[16] = {};
        GetClassNameW(child, type, 16);
        if (lstrcmpiW(type, L"Button") == 0 && textOf(child) == caption) {
            return child;
        }
    }
    return nullptr;
}

HWND fieldOf(HWND dialog, int index)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t type[16] = {};
        GetClassNameW(child, type, 16);
        if (lstrcmpiW(type, L"Edit") == 0 && index-- == 0) {
            return child;
        }
    }
    return nullptr;
}

// Answers that type into fields and press a button, and record what the fields held when the window opened.
ModalDriver::Answer press(std::string_view button, std::vector<std::string> typed = {},
                          std::vector<std::string>* found = nullptr)
{
    return [button, typed = std::move(typed), found](HWND window) {
        for (int i = 0; HWND field = fieldOf(window, i); ++i) {
            if (found != nullptr) {
                found->push_back(textOf(field));
            }
            if (static_cast<std::size_t>(i) < typed.size()) {
                type(field, typed[static_cast<std::size_t>(i)]);
            }
        }
        click(buttonOf(window, button));
    };
}

ModalDriver::Answer closeBox()
{
    return [](HWND window) { SendMessageW(window, WM_CLOSE, 0, 0); };
}

// The message box's text, and OK.
ModalDriver::Answer readError(std::string* text, std::string* caption)
{
    return [text, caption](HWND box) {
        *text = textOf(GetDlgItem(box, 0xFFFF));
        *caption = textOf(box);
        click(GetDlgItem(box, IDOK));
    };
}

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (underWineWithoutDisplay()) {
            GTEST_SKIP() << "Wine has no X display (DISPLAY is not set)";
        }
        window_ = std::make_unique<MainWindow>(session_);
        port_.attach(*window_);
        driver_ = std::make_unique<ModalDriver>(window_->window());
    }

    void TearDown() override
    {
        driver_.reset();
        window_.reset();
    }

    // Shows the window, whose first activation starts the session, with its dialog answered as given.
    void start(ModalDriver::Answer answer = press("OK"))
    {
        driver_->then(std::move(answer));
        driver_->run([this] { window_->show(); });
        for (int i = 0; i < 100 && !session_.sessionStarted(); ++i) {
            Sleep(20);
            driver_->run([] {});
        }
    }

    HWND control(std::string_view name) const { return window_->control(name); }

    // Keys go through the program's own loop, as the user's do.
    void key(HWND target, WPARAM key, bool control = false)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        driver_->run([this] { pumpWindow(); });
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    void pumpWindow()
    {
        driver_->pump([this](MSG& message) { return window_->takeMessage(message); });
    }

    // A coup typed into the input and Enter, with the modal windows it opens answered. A button that was clicked
    // keeps the focus, which the user takes back into the input.
    void enter(std::string_view coup)
    {
        if (GetFocus() != control("inputBox")) {
            SetFocus(control("inputBox"));
        }
        type(control("inputBox"), coup);
        PostMessageW(control("inputBox"), WM_KEYDOWN, VK_RETURN, 1);
        driver_->run([this] { pumpWindow(); });
    }

    void choose(std::string_view item)
    {
        const UINT id = menuCommand(GetMenu(window_->window()), item);
        ASSERT_NE(id, 0U) << item;
        PostMessageW(window_->window(), WM_COMMAND, id, 0);
        driver_->run([this] { pumpWindow(); });
    }

    void clickMain(std::string_view name)
    {
        driver_->run([this, name] { click(control(name)); });
    }

    Win32SessionPort port_;
    Session session_{port_};
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<ModalDriver> driver_;
};

struct StartCase
{
    const char* name;
    bool okPressed;
    Amount playStart;
};

class SessionStartTest : public WindowTest, public ::testing::WithParamInterface<StartCase>
{};

TEST_P(SessionStartTest, AsksForThePlayStartThenIsTopmostWithTheFocusInTheSelectedInput)
{
    start(GetParam().okPressed ? press("OK", {"800"}) : closeBox());
    ASSERT_TRUE(session_.sessionStarted());
    EXPECT_EQ(driver_->shown, std::vector<std::string>{"Fiktiver Verlust"});
    EXPECT_EQ(session_.state.PlayStartBalance, GetParam().playStart);
    EXPECT_NE(GetWindowLongPtrW(window_->window(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(textOf(control("startBalanceDisplay")), "1000");
    EXPECT_EQ(textOf(control("balanceDisplay")), "0");
    EXPECT_FALSE(textOf(control("dateDisplay")).empty());
    EXPECT_EQ(GetFocus(), control("inputBox"));
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(control("inputBox"), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(textOf(control("inputBox")), "00");
    EXPECT_EQ(from, 0U);
    EXPECT_EQ(to, 2U);
}

INSTANTIATE_TEST_SUITE_P(Answers, SessionStartTest,
                         ::testing::Values(StartCase{"Ok800", true, 800}, StartCase{"CloseBox", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TheTitleBarHasACloseBoxAndNoMinimiseOrMaximiseBox)
{
    const LONG_PTR style = GetWindowLongPtrW(window_->window(), GWL_STYLE);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    // Owned by the hidden application window, which also owns every dialog.
    EXPECT_EQ(GetWindow(window_->window(), GW_OWNER), window_->owner());
    EXPECT_EQ(GetWindow(port_.dialog(Dialog::Hub).window(), GW_OWNER), window_->owner());
}

TEST_F(WindowTest, CoupsWinAndAFailedEntryShowsTheErrorBoxAndKeepsTheText)
{
    start();
    for (const char* coup : {"1", "2", "3", "4", "5"}) {
        enter(coup);
    }
    EXPECT_EQ(session_.state.CoupCount, 5);
    EXPECT_EQ(textOf(control("inputBox")), "");
    EXPECT_EQ(textOf(control("stakeDisplay")), "5");
    // The five newest coups are bet; 3 wins, after which the play-start is asked for again.
    driver_->then(press("OK"));
    enter("3");
    EXPECT_EQ(textOf(control("winDisplay")), "36");
    EXPECT_EQ(session_.state.Display.HistoryColumn[0], 3);

    std::string message;
    std::string caption;
    driver_->then(readError(&message, &caption));
    enter("abc");
    EXPECT_EQ(message, "'abc' ist kein gültiger Integerwert.");
    EXPECT_EQ(caption, toUtf8(port_.applicationTitle()));
    EXPECT_EQ(session_.state.CoupCount, 7);
    EXPECT_EQ(textOf(control("inputBox")), "abc");
    EXPECT_EQ(session_.state.Display.HistoryColumn[0], 3);
    EXPECT_EQ(GetFocus(), control("inputBox"));
    // Selected, so that the coup typed next replaces it.
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(control("inputBox"), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0U);
    EXPECT_EQ(to, 3U);
    EXPECT_EQ(driver_->shown,
              (std::vector<std::string>{"Fiktiver Verlust", "Fiktiver Verlust", toUtf8(port_.applicationTitle())}));
}

TEST_F(WindowTest, EachDialogOpensIsAnsweredClosesAndKeepsItsFields)
{
    start();
    std::vector<std::string> found;
    driver_->then(press("OK", {" 500"}, &found));
    choose("1. Anfangssaldo eingeben");
    EXPECT_EQ(textOf(control("startBalanceDisplay")), " 500");
    driver_->then(press("OK", {}, &found));
    choose("1. Anfangssaldo eingeben");
    EXPECT_EQ(found, (std::vector<std::string>{"1000", " 500"}));

    found.clear();
    driver_->then(press("OK", {"900"}, &found));
    choose("2. Spielbeginn festlegen");
    EXPECT_EQ(session_.state.PlayStartBalance, 900);

    driver_->then(press("OK", {"200", "300"}, &found));
    clickMain("hubButton");
    driver_->then(closeBox());
    clickMain("hubButton");
    driver_->then(press("OK", {}, &found));
    clickMain("hubButton");
    EXPECT_EQ(found, (std::vector<std::string>{"1000", "100", "50", "200", "300"}));
    EXPECT_EQ(session_.state.LowerLimit, 500 - 200);

    driver_->then(press("Schließen"));
    choose("Info");
    driver_->then(press("Weiterspielen"));
    choose("Beenden");
    EXPECT_FALSE(session_.ended());
    EXPECT_EQ(driver_->shown,
              (std::vector<std::string>{"Fiktiver Verlust", "Anfangssaldo", "Anfangssaldo", "Fiktiver Verlust", "Hub",
                                        "Hub", "Hub", "Vantora 3.0", "Beenden?"}));
    EXPECT_EQ(driver_->unanswered, 0);
    EXPECT_TRUE(IsWindowEnabled(window_->window()));

    driver_->then(press("Beenden"));
    choose("Beenden");
    EXPECT_TRUE(session_.ended());
    EXPECT_FALSE(IsWindow(window_->window()));
}

TEST_F(WindowTest, TheLossLimitOpensOverTheCycleAndWeiterspielenTheHubWithTheLimitMoved)
{
    start();
    driver_->then(press("OK", {"1", "50"}));
    clickMain("hubButton");
    EXPECT_EQ(session_.state.LowerLimit, 999);
    for (const char* coup : {"1", "2", "3", "4", "5"}) {
        enter(coup);
    }
    std::vector<std::string> found;
    driver_->then(press("Weiterspielen"));
    driver_->then(press("OK", {}, &found));
    enter("20");
    EXPECT_EQ(driver_->shown, (std::vector<std::string>{"Fiktiver Verlust", "Hub", "Verlustbegrenzung", "Hub"}));
    EXPECT_EQ(found, (std::vector<std::string>{"1019", "50"}));
    EXPECT_EQ(session_.state.Display.HistoryColumn[0], 20);
    EXPECT_FALSE(session_.ended());
}

TEST_F(WindowTest, ResetAndCtrlZTakeBack)
{
    start();
    for (const char* coup : {"1", "2", "3", "4", "5"}) {
        enter(coup);
    }
    ASSERT_EQ(session_.state.BetSet.count(), 5U);
    clickMain("resetButton");
    EXPECT_EQ(session_.state.BetSet.count(), 0U);
    EXPECT_EQ(session_.state.CoupStake, 0);
    EXPECT_EQ(session_.state.CoupCount, 5);
    EXPECT_EQ(GetFocus(), control("inputBox"));

    // Ctrl+Z takes back the Reset, then the last coup.
    key(control("inputBox"), 'Z', true);
    EXPECT_EQ(session_.state.BetSet.count(), 5U);
    key(control("inputBox"), 'Z', true);
    EXPECT_EQ(session_.state.CoupCount, 4);
    EXPECT_EQ(session_.state.Display.HistoryColumn[0], 4);

    // Typing of its own is undone first.
    const std::string before = textOf(control("inputBox"));
    SendMessageW(control("inputBox"), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"17"));
    key(control("inputBox"), 'Z', true);
    EXPECT_EQ(textOf(control("inputBox")), before);
    EXPECT_EQ(session_.state.CoupCount, 4);
}

TEST_F(WindowTest, NoControlIsDrawnOrClickedOverAnother)
{
    // "Hub ein" lies over the right part of the "Vantora" box's place: the box's window ends with its caption, so that
    // the button is drawn whole whichever of them has the focus, and a click on it presses it.
    start();
    const HWND main = window_->window();
    std::vector<HWND> children;
    for (HWND child = GetWindow(main, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) {
            children.push_back(child);
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        RECT a;
        GetWindowRect(children[i], &a);
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            RECT b;
            RECT both;
            GetWindowRect(children[j], &b);
            EXPECT_FALSE(IntersectRect(&both, &a, &b))
                << "\"" << textOf(children[i]) << "\" and \"" << textOf(children[j]) << "\" overlap";
        }
    }
    RECT hub;
    GetWindowRect(control("hubButton"), &hub);
    MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&hub), 2);
    for (const LONG x : {hub.left + 2, (hub.left + hub.right) / 2, hub.right - 2}) {
        const POINT point{x, (hub.top + hub.bottom) / 2};
        EXPECT_EQ(ChildWindowFromPointEx(main, point, CWP_SKIPINVISIBLE), control("hubButton")) << x;
    }
}

TEST_F(WindowTest, EnterOnResetRunsResetAndOnACheckBoxTheCycle)
{
    start();
    for (const char* coup : {"1", "2", "3", "4", "5"}) {
        enter(coup);
    }
    SetFocus(control("resetButton"));
    key(control("resetButton"), VK_RETURN);
    EXPECT_EQ(session_.state.CoupCount, 5);
    EXPECT_EQ(session_.state.BetSet.count(), 0U);
    type(control("inputBox"), "7");
    SetFocus(control("sleeperGame"));
    key(control("sleeperGame"), VK_RETURN);
    EXPECT_EQ(session_.state.CoupCount, 6);
    EXPECT_EQ(session_.state.Display.HistoryColumn[0], 7);
}

// Digits and a minus sign typed while a button or a game's box has the focus start the next coup in the input;
// the input takes the focus, and what it held is replaced.
TEST_F(WindowTest, DigitsTypedOnAButtonOrACheckBoxGoIntoTheInput)
{
    start();
    enter("5");
    for (const char* name : {"resetButton", "hubButton", "sevenNumberGame", "sleeperGame", "favouriteGame"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(control(name), nullptr);
        type(control("inputBox"), "99");
        SetFocus(control(name));
        for (const wchar_t typed : {L'-', L'2', L'3'}) {
            PostMessageW(control(name), WM_CHAR, typed, 1);
        }
        driver_->run([this] { pumpWindow(); });
        EXPECT_EQ(GetFocus(), control("inputBox"));
        EXPECT_EQ(textOf(control("inputBox")), "-23");
    }
    EXPECT_EQ(driver_->shown, std::vector<std::string>{"Fiktiver Verlust"});
    EXPECT_EQ(session_.state.CoupCount, 1);
}

// Tab onto a button gives it the frame of the default button, since Enter presses it there; once the focus is back in
// the input, by whichever way, Enter plays the coup and no button keeps that frame.
TEST_F(WindowTest, AButtonReachedByTabLosesTheDefaultFrameWhenTheFocusIsBackInTheInput)
{
    start();
    const auto framed = [this] {
        std::vector<std::string> names;
        for (const char* name : {"resetButton", "hubButton"}) {
            if ((SendMessageW(control(name), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
                names.emplace_back(name);
            }
        }
        return names;
    };
    const struct
    {
        const char* way;
        std::function<void(HWND button)> back;
    } ways[] = {
        {"a digit typed on the button", [](HWND button) { PostMessageW(button, WM_CHAR, L'5', 1); }},
        {"a click where nothing lies", [this](HWND) { PostMessageW(window_->window(), WM_LBUTTONDOWN, 0, 0); }},
        {"a click into the input",
         [this](HWND) {
             PostMessageW(control("inputBox"), WM_LBUTTONDOWN, MK_LBUTTON, 0);
             PostMessageW(control("inputBox"), WM_LBUTTONUP, 0, 0);
         }},
        {"a menu command", [this](HWND) { choose("Info"); }},
    };
    for (const auto& way : ways) {
        for (const char* name : {"resetButton", "hubButton"}) {
            SCOPED_TRACE(std::string(way.way) + ", " + name);
            const HWND before = GetNextDlgTabItem(window_->window(), control(name), TRUE);
            SetFocus(before);
            key(before, VK_TAB);
            ASSERT_EQ(GetFocus(), control(name));
            EXPECT_EQ(framed(), std::vector<std::string>{name});
            way.back(control(name));
            driver_->run([this] { pumpWindow(); });
            EXPECT_EQ(GetFocus(), control("inputBox"));
            EXPECT_EQ(framed(), std::vector<std::string>{});
        }
    }
}

// A port for a session that is only resumed, never shown.
class UnseenPort : public SessionPort
{
public:
    DialogButton openDialog(Dialog /*dialog*/, Session& /*session*/) override { return DialogButton::CloseBox; }
    void showError(std::string_view /*message*/) override {}
    void focusInput() override {}
};

TEST_F(WindowTest, TheJournalIsWrittenAsThePlayerPlaysAndResumesToTheSameState)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantora-window-test-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(folder);
    auto journal = std::make_unique<script::SessionJournal>();
    ASSERT_TRUE(journal->startNew(folder, "test"));
    window_->setJournal(journal.get());
    start(press("OK", {"900"}));
    driver_->then(press("OK", {"300", "400"}));
    clickMain("hubButton");
    for (const char* coup : {"1", "2", "3", "4", "5"}) {
        enter(coup);
    }
    driver_->then(press("OK"));
    enter("3");
    clickMain("resetButton");
    key(control("inputBox"), 'Z', true);
    enter("17");
    EXPECT_EQ(driver_->unanswered, 0);
    // Once its message loop has painted the coup, the window has its lines handed to the disk.
    EXPECT_TRUE(journal->durable());

    UnseenPort unseen;
    Session resumed(unseen);
    TakeBack kept;
    const auto outcome = script::resumeSession(folder, std::nullopt, resumed, kept);
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(outcome));
    EXPECT_EQ(std::get<std::filesystem::path>(outcome), journal->path());
    EXPECT_EQ(resumed.state, session_.state);
    EXPECT_EQ(resumed.state.PlayStartBalance, session_.state.PlayStartBalance);
    EXPECT_EQ(resumed.state.CoupCount, 7);
    window_->setJournal(nullptr);
    journal.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// A program killed while the Hub waits inside a cycle's loss limit loses nothing: the journal as it stood then resumes
// to just before that coup, which runs again to the Hub, its fields as they were, and then to its end.
TEST_F(WindowTest, AKillWhileADialogOfACycleWaitsLosesNothing)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantora-killed-test-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(folder);
    const std::filesystem::path killed = folder / "killed.vantora";
    auto journal = std::make_unique<script::SessionJournal>();
    ASSERT_TRUE(journal->startNew(folder, "test"));
    window_->setJournal(journal.get());
    start();
    driver_->then(press("OK", {"0"}));
    clickMain("hubButton");
    std::vector<std::string> fieldsThen;
    driver_->then(press("Weiterspielen"));
    driver_->then([&](HWND hub) {
        std::filesystem::copy_file(journal->path(), killed);
        press("OK", {}, &fieldsThen)(hub);
    });
    for (int coup = 1; coup <= 12 && driver_->shown.size() < 4; ++coup) {
        enter(std::to_string(coup));
    }
    ASSERT_EQ(driver_->shown, (std::vector<std::string>{"Fiktiver Verlust", "Hub", "Verlustbegrenzung", "Hub"}));
    const SessionState finished = session_.state;
    window_->setJournal(nullptr);
    journal.reset();
    driver_.reset();
    window_.reset();

    Win32SessionPort port;
    Session session(port);
    MainWindow window(session);
    port.attach(window);
    ModalDriver driver(window.window());
    std::optional<script::PendingCommand> pending;
    const auto outcome = script::resumeSession(folder, killed, session, window.kept(), &pending);
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(outcome));
    ASSERT_TRUE(pending.has_value());
    auto goesOn = std::make_unique<script::SessionJournal>();
    ASSERT_TRUE(goesOn->continueIn(killed));
    window.setJournal(goesOn.get());
    window.setPending(*pending);
    std::vector<std::string> fieldsAgain;
    bool limitBeneath = false;
    bool firstFieldFocused = false;
    driver.then([&](HWND hub) {
        limitBeneath = IsWindowVisible(port.dialog(Dialog::Verlustbegrenzung).window()) != FALSE;
        firstFieldFocused = GetFocus() == port.dialog(Dialog::Hub).control("maxLossField");
        press("OK", {}, &fieldsAgain)(hub);
    });
    driver.run([&window] { window.show(); });
    for (int i = 0; i < 100 && driver.shown.empty(); ++i) {
        Sleep(20);
        driver.run([] {});
    }
    // The limit was answered before the kill: it stands again beneath the Hub that waited, which alone takes input,
    // with the focus on its first field as at every opening.
    EXPECT_EQ(driver.shown, std::vector<std::string>{"Hub"});
    EXPECT_TRUE(limitBeneath);
    EXPECT_TRUE(firstFieldFocused);
    EXPECT_FALSE(IsWindowVisible(port.dialog(Dialog::Verlustbegrenzung).window()));
    EXPECT_EQ(fieldsAgain, fieldsThen);
    EXPECT_EQ(session.state, finished);
    window.setJournal(nullptr);

    // The journal now holds the whole cycle.
    goesOn.reset();
    UnseenPort unseen;
    Session again(unseen);
    TakeBack kept;
    EXPECT_FALSE(script::resumeJournal(killed, again, kept));
    EXPECT_EQ(again.state, finished);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// At 120 and 144 dpi a dialog grows as one: its client, each control's place and the font, so that every text keeps
// its room.
TEST_F(WindowTest, ADialogScalesAsOneWithTheDpi)
{
    const RECT area{0, 0, 4000, 3000};
    for (const UINT dpi : {96U, 120U, 144U}) {
        SCOPED_TRACE(dpi);
        const Scale scale{dpi};
        SessionDialog& hub = port_.dialog(Dialog::Hub);
        hub.place(dpi, area);
        RECT client;
        GetClientRect(hub.window(), &client);
        const layout::Rect outer = layout::layoutOf(Dialog::Hub).outer;
        EXPECT_EQ(client.right, scale(outer.width - 2 * layout::FrameBorder));
        EXPECT_EQ(client.bottom, scale(outer.height - 2 * layout::FrameBorder - layout::TitleBarHeight));
        HWND ok = hub.control("okButton");
        RECT place;
        GetWindowRect(ok, &place);
        MapWindowPoints(HWND_DESKTOP, hub.window(), reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, scale(64));
        EXPECT_EQ(place.right - place.left, scale(75));
        const auto font = reinterpret_cast<HFONT>(SendMessageW(ok, WM_GETFONT, 0, 0));
        LOGFONTW described{};
        GetObjectW(font, sizeof(described), &described);
        EXPECT_EQ(described.lfHeight, -MulDiv(8, static_cast<int>(dpi), 72));
    }
}

// What a screen reader asks the system for a window: its accessible object's name.
std::string accessibleName(HWND window)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object)))) {
        return "(no accessible object)";
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string text = "(no name)";
    if (SUCCEEDED(object->get_accName(self, &name)) && name != nullptr) {
        text = toUtf8(name);
        SysFreeString(name);
    }
    object->Release();
    return text;
}

TEST_F(WindowTest, ScreenReadersReadThePanelsAndTheInputByTheirNames)
{
    start();
    for (const char* coup : {"1", "2", "3", "4", "5"}) {
        enter(coup);
    }
    EXPECT_EQ(accessibleName(control("inputBox")), "Eingabe");
    EXPECT_EQ(accessibleName(window_->grid().window()), "Setzen: 1, 2, 3, 4, 5");
    EXPECT_EQ(accessibleName(window_->permanence().window()), "Permanenz");
}

TEST_F(WindowTest, ScreenReadersReadFieldsAndDisplaysByTheNamesOfTheDescription)
{
    start();
    for (const char* coup : {"1", "2", "3", "4", "5"}) {
        enter(coup);
    }
    // The names given beside a control's own text need the system's annotation service, which Wine 8 lacks.
    IAccPropServices* annotations = nullptr;
    CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                     reinterpret_cast<void**>(&annotations));
    const bool annotated =
        annotations != nullptr && SUCCEEDED(annotations->SetHwndPropStr(control("stakeDisplay"), OBJID_CLIENT,
                                                                        CHILDID_SELF, PROPID_ACC_NAME, L"probe"));
    if (annotations != nullptr) {
        annotations->Release();
    }
    if (!annotated) {
        GTEST_SKIP() << "this system keeps no names given beside a control's text (IAccPropServices)";
    }
    window_->render();
    EXPECT_EQ(accessibleName(port_.dialog(Dialog::FiktiverVerlust).control("playStartField")),
              "Endsaldo eingeben, ab wann gespielt werden soll");
    EXPECT_EQ(accessibleName(control("stakeDisplay")), "Einsatz Coup: 5 Stücke");
}

// The evening that tests/ui/same_evening.cpp plays in the Qt window, played here with the Windows window's controls
// into a journal in $VANTORA_EVENING_FOLDER; the Qt window's journal, $VANTORA_LINUX_EVENING, resumed in a second
// Windows window shows what this one shows. tests/win32/same_evening.sh runs it and compares the two journals'
// records.
TEST_F(WindowTest, TheQtWindowsEveningPlayedHereAndResumedShowsTheSame)
{
    wchar_t folder[MAX_PATH] = {};
    wchar_t qtJournal[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"VANTORA_EVENING_FOLDER", folder, MAX_PATH) == 0 ||
        GetEnvironmentVariableW(L"VANTORA_LINUX_EVENING", qtJournal, MAX_PATH) == 0) {
        GTEST_SKIP() << "run by tests/win32/same_evening.sh, which gives it the Qt window's journal";
    }
    script::SessionJournal journal;
    ASSERT_TRUE(journal.startNew(folder, "3.0.0"));
    window_->setJournal(&journal);
    start(press("OK", {"900"}));
    clickMain("sleeperGame");
    for (const char* coup : {"1", "2", "3", "4", "5"}) {
        enter(coup);
    }
    driver_->then(press("OK")); // "Fiktiver Verlust" again after the win
    enter("3");
    driver_->then(closeBox()); // the error message
    enter("abc");
    driver_->then(press("OK", {"2000"}));
    choose("1. Anfangssaldo eingeben");
    enter("17");
    key(control("inputBox"), 'Z', true);
    enter("8");
    EXPECT_EQ(driver_->shown, (std::vector<std::string>{"Fiktiver Verlust", "Fiktiver Verlust",
                                                        toUtf8(port_.applicationTitle()), "Anfangssaldo"}));
    EXPECT_EQ(session_.state.CoupCount, 8);
    EXPECT_EQ(session_.state.StartBalance, 2000);
    window_->setJournal(nullptr);

    Win32SessionPort port;
    Session session(port);
    MainWindow resumed(session);
    port.attach(resumed);
    ASSERT_FALSE(script::resumeJournal(qtJournal, session, resumed.kept()));
    resumed.render();
    EXPECT_EQ(session.state, session_.state);
    for (const std::span<const layout::Control> controls :
         {layout::MainWindow.controls, layout::MainWindow.bankroll.controls}) {
        for (const layout::Control& described : controls) {
            if (described.name.empty()) {
                continue;
            }
            SCOPED_TRACE(described.name);
            EXPECT_EQ(textOf(resumed.control(described.name)), textOf(control(described.name)));
            EXPECT_EQ(SendMessageW(resumed.control(described.name), BM_GETCHECK, 0, 0),
                      SendMessageW(control(described.name), BM_GETCHECK, 0, 0));
        }
    }
    EXPECT_EQ(accessibleName(resumed.grid().window()), accessibleName(window_->grid().window()));
}

// A session without a window that keeps the error message it was asked to show.
class MessagePort : public UnseenPort
{
public:
    void showError(std::string_view message) override { shown = message; }
    std::string shown;
};

// Texts as the user may type or paste them, through the UTF-16 of the controls into the engine's UTF-8 and back into
// the error box: the box says what the engine says for the same text.
TEST_F(WindowTest, TypedTextsReachTheEngineAndTheErrorBoxWhole)
{
    const std::vector<std::pair<const char*, std::wstring>> texts{
        {"umlaut", L"f\u00fcnf"},
        {"outside the basic plane", L"7\U0001F3B2"},
        {"lone surrogate", std::wstring(L"1") + wchar_t(0xD800) + L"2"},
        {"tab and blanks", L"\t 12 "},
        {"long", std::wstring(3000, L'9') + L"x"},
    };
    start();
    for (const auto& [name, typed] : texts) {
        SCOPED_TRACE(name);
        MessagePort engineOnly;
        Session plain(engineOnly);
        plain.startSession();
        plain.enterCoup(toUtf8(typed));

        std::string message;
        std::string caption;
        driver_->then(readError(&message, &caption));
        if (GetFocus() != control("inputBox")) {
            SetFocus(control("inputBox"));
        }
        SetWindowTextW(control("inputBox"), typed.c_str());
        PostMessageW(control("inputBox"), WM_KEYDOWN, VK_RETURN, 1);
        driver_->run([this] { pumpWindow(); });
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(message, engineOnly.shown);
        EXPECT_EQ(session_.state.InputBox, toUtf8(typed));
    }
    EXPECT_EQ(driver_->unanswered, 0);
}

// Each image of the program's icon as the system picks and decodes it for a size, the 256-pixel one stored as PNG:
// made from the image itself, never scaled from another.
TEST(ProgramIcon, EachImageLoadsAtItsSize)
{
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(self, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    auto* directory = static_cast<BYTE*>(LockResource(LoadResource(self, group)));
    for (const int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
        HRSRC image = FindResourceW(self, MAKEINTRESOURCEW(id), RT_ICON);
        ASSERT_NE(image, nullptr);
        HICON icon = CreateIconFromResourceEx(static_cast<BYTE*>(LockResource(LoadResource(self, image))),
                                              SizeofResource(self, image), TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        EXPECT_EQ(bitmap.bmHeight, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

struct TitleCase
{
    const char* name;
    const wchar_t* file;
    const wchar_t* title;
};

class ApplicationTitleTest : public ::testing::TestWithParam<TitleCase>
{};

TEST_P(ApplicationTitleTest, IsTheFileNameWithoutFolderAndExtensionInLowerCaseAfterItsFirstLetter)
{
    EXPECT_EQ(applicationTitle(GetParam().file), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Files, ApplicationTitleTest,
                         ::testing::Values(TitleCase{"Capitals", L"C:\\Programme\\Vantora\\VANTORA.EXE", L"Vantora"},
                                           TitleCase{"Lower", L"C:\\x\\vantora.exe", L"vantora"},
                                           TitleCase{"Umlaut", L"D:/Spiele/ÜBER.EXE", L"Über"},
                                           TitleCase{"NoExtension", L"VANTORA", L"Vantora"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantora::win32
