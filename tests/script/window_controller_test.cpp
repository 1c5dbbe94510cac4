// SPDX-License-Identifier: GPL-3.0-or-later
// The window's rules, once for every front end: what each call answers, in rows of event, state and expected steps;
// where each opening of a dialog puts the focus; the dialogs of a resumed command as they stood; and a front end that
// cannot wait inside a dialog, whose commands run again at each press, giving the same journal as one that waits;
// and when a command's journal lines are handed to the disk: once the window has painted, before the next command at
// the latest, and at the close.

#include "script/window_controller.h"
#include "tests/script/disk_sync.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vantora::script {
namespace {

using Kind = Step::Kind;

// Returns a reference into the layout itself, not a copy, because the controller and these tests
// tell controls apart by address. An unknown name throws, so a misspelt one fails its test instead
// of passing as "no control".
const layout::Control& mainControl(std::string_view name)
{
    for (const layout::Control& control : layout::MainWindow.controls) {
        if (control.name == name) {
            return control;
        }
    }
    throw std::invalid_argument(std::string(name));
}

// The same name may stand in several dialogs, as "beendenButton" does, so the search stays within
// the layout of the dialog given. The reference again points into the layout, for comparing by
// address.
const layout::Control& dialogControl(Dialog dialog, std::string_view name)
{
    for (const layout::Control& control : layout::layoutOf(dialog).controls) {
        if (control.name == name) {
            return control;
        }
    }
    throw std::invalid_argument(std::string(name));
}

// Looks at each heading and then at the entries directly beneath it, and returns the first caption
// that matches. Deeper levels are not searched, and an unknown caption throws.
const layout::MenuItem& menuItem(std::string_view caption)
{
    for (const layout::MenuItem& item : layout::MainWindow.menu) {
        if (item.caption == caption) {
            return item;
        }
        for (const layout::MenuItem& entry : item.items) {
            if (entry.caption == caption) {
                return entry;
            }
        }
    }
    throw std::invalid_argument(std::string(caption));
}

// Keeps the order of the steps, which the tests compare as well: a Focus before a Redraw is not
// the same answer as a Redraw before a Focus.
std::vector<Kind> kinds(const Reply& reply)
{
    std::vector<Kind> all;
    for (const Step& step : reply.steps) {
        all.push_back(step.kind);
    }
    return all;
}

// Lists a dialog once for each time it opens, in order, so a reply that opens nothing gives an
// empty list.
std::vector<Dialog> opened(const Reply& reply)
{
    std::vector<Dialog> dialogs;
    for (const Step& step : reply.steps) {
        if (step.kind == Kind::OpenDialog) {
            dialogs.push_back(step.dialog);
        }
    }
    return dialogs;
}

// The step returned lies inside the reply, so the reply must outlive it; a caller has to keep the
// reply in a variable, as Page::start() does.
const Step& openingOf(const Reply& reply, Dialog dialog)
{
    for (const Step& step : reply.steps) {
        if (step.kind == Kind::OpenDialog && step.dialog == dialog) {
            return step;
        }
    }
    throw std::invalid_argument("the dialog did not open");
}

// A front end that cannot wait inside a command, as a page: every answer comes back from the call.
struct Page
{
    // The controller comes first because the session is built on it as its port. The controller in
    // turn learns of the session through attach(), which can run only when both exist.
    WindowController controller;
    Session session{controller};

    Page() { controller.attach(session); }

    // The session start with "Fiktiver Verlust" confirmed as it stands.
    void start()
    {
        // The start takes two calls here: activated() comes back with the dialog open, and the
        // press finishes the command. The press hands back the texts the opening step brought,
        // which confirms the dialog unchanged.
        const Reply opening = controller.activated();
        EXPECT_EQ(opened(opening), std::vector<Dialog>{Dialog::FiktiverVerlust});
        const Reply started = controller.press(Dialog::FiktiverVerlust, DialogButton::Ok,
                                               openingOf(opening, Dialog::FiktiverVerlust).texts);
        EXPECT_TRUE(started.has(Kind::Started));
    }
    Reply coup(std::string_view text)
    {
        // The controller does not read the input by itself; it must be told the text before Enter
        // is passed on.
        controller.typed(text);
        return controller.enter(&WindowController::input());
    }
    // Opens the Hub by its button and confirms it with both texts, the loss first and the win goal
    // second. The dialog must open at once, so nothing else may be waiting when this is called.
    Reply hub(std::string maxLoss, std::string winGoal)
    {
        const Reply opening = controller.click(mainControl("hubButton"));
        EXPECT_EQ(opened(opening), std::vector<Dialog>{Dialog::Hub});
        const std::vector<std::string> texts{std::move(maxLoss), std::move(winGoal)};
        return controller.press(Dialog::Hub, DialogButton::Ok, texts);
    }
};

// What the main window's calls answer once the session has started, the input holding "17".
struct CallCase
{
    const char* name;
    std::function<Reply(WindowController&)> call;
    std::vector<Kind> steps;
    // The change in CoupCount against the one coup the test plays beforehand: 1 for a coup, -1 for
    // one taken back. A reset is 0, as it leaves the count standing.
    int coupsPlayed;
    // Empty unless given, so a row whose call opens no dialog can leave it out.
    std::vector<Dialog> opens{};
};

class MainWindowCalls : public ::testing::TestWithParam<CallCase>
{};

TEST_P(MainWindowCalls, AnswerWithTheirSteps)
{
    const CallCase& row = GetParam();
    Page page;
    page.start();
    // Gives Ctrl+Z something to take back: the count is 1 here, and a row with -1 expects 0
    // afterwards. The "17" typed next is still unplayed when the row's call is made.
    page.coup("5");
    page.controller.typed("17");
    const Reply reply = row.call(page.controller);
    EXPECT_EQ(kinds(reply), row.steps);
    EXPECT_EQ(page.session.state.CoupCount, 1 + row.coupsPlayed);
    EXPECT_EQ(opened(reply), row.opens);
    // The rows compare only the kinds of the steps, so the target of a Focus is checked here:
    // whichever call gives one, it must point to the input.
    for (const Step& step : reply.steps) {
        if (step.kind == Kind::Focus) {
            EXPECT_EQ(step.control, &WindowController::input());
        }
    }
}

// An answer without steps, by which a call shows that it did nothing.
const Reply none;

// The control passed to enter, key and undo is the one that has the focus, with nullptr for none.
// Where a digit or a minus arrives on another control, Focus comes before PassKey, so that the key
// lands in the input. The flag given to undo says whether the input has typing of its own to undo:
// in the input, true gives UndoTyping and leaves the coup standing, while on a button the same
// true takes back the coup.
INSTANTIATE_TEST_SUITE_P(
    Rules, MainWindowCalls,
    ::testing::Values(CallCase{"EnterInTheInputPlaysTheCoup",
                               [](WindowController& c) { return c.enter(&WindowController::input()); },
                               {Kind::Focus, Kind::Redraw},
                               1},
                      CallCase{"EnterOnACheckBoxPlaysTheCoup",
                               [](WindowController& c) { return c.enter(&mainControl("sleeperGame")); },
                               {Kind::Focus, Kind::Redraw},
                               1},
                      CallCase{"EnterWithNoControlPlaysTheCoup",
                               [](WindowController& c) { return c.enter(nullptr); },
                               {Kind::Focus, Kind::Redraw},
                               1},
                      CallCase{"EnterOnResetResets",
                               [](WindowController& c) { return c.enter(&mainControl("resetButton")); },
                               {Kind::Focus, Kind::Redraw},
                               0},
                      CallCase{"EnterOnHubEinOpensTheHub",
                               [](WindowController& c) { return c.enter(&mainControl("hubButton")); },
                               {Kind::Redraw, Kind::OpenDialog},
                               0,
                               {Dialog::Hub}},
                      CallCase{"AClickOnResetResets",
                               [](WindowController& c) { return c.click(mainControl("resetButton")); },
                               {Kind::Focus, Kind::Redraw},
                               0},
                      CallCase{"ADigitOnAButtonStartsTheNextCoup",
                               [](WindowController& c) { return c.key(&mainControl("hubButton"), U'3'); },
                               {Kind::Focus, Kind::PassKey},
                               0},
                      CallCase{"AMinusOnACheckBoxStartsTheNextCoup",
                               [](WindowController& c) { return c.key(&mainControl("favouriteGame"), U'-'); },
                               {Kind::Focus, Kind::PassKey},
                               0},
                      CallCase{"ADigitInTheInputIsTheInputs",
                               [](WindowController& c) { return c.key(&WindowController::input(), U'3'); },
                               {},
                               0},
                      CallCase{"ALetterOnAButtonIsTheButtons",
                               [](WindowController& c) { return c.key(&mainControl("resetButton"), U'a'); },
                               {},
                               0},
                      CallCase{"CtrlZInTheInputUndoesItsTypingFirst",
                               [](WindowController& c) { return c.undo(&WindowController::input(), true); },
                               {Kind::UndoTyping},
                               0},
                      CallCase{"CtrlZInTheInputWithNothingOfItsOwnTakesBack",
                               [](WindowController& c) { return c.undo(&WindowController::input(), false); },
                               {Kind::Redraw},
                               -1},
                      CallCase{"CtrlZOnAButtonTakesBack",
                               [](WindowController& c) { return c.undo(&mainControl("resetButton"), true); },
                               {Kind::Redraw},
                               -1},
                      CallCase{"AClickWhereNothingLiesFocusesTheInput",
                               [](WindowController& c) { return c.clickNowhere(); },
                               {Kind::Focus},
                               0},
                      CallCase{"AMenuItemThatOpensNothingDoesNothing",
                               [](WindowController& c) { return c.menu(layout::MainWindow.menu[1]); },
                               {},
                               0},
                      CallCase{"AMenuCommandOpensItsDialog",
                               [](WindowController& c) { return c.menu(menuItem("2. Spielbeginn festlegen")); },
                               {Kind::Redraw, Kind::OpenDialog},
                               0,
                               {Dialog::FiktiverVerlust}},
                      CallCase{"ACheckBoxSwitchedAnswersNothingAndGoesWithTheNextCommand",
                               [](WindowController& c) {
                                   // This call answers nothing by itself, so the row makes up a
                                   // reply from what it finds in the session.
                                   c.switched(mainControl("sleeperGame"), true);
                                   // The switch must not have reached the session yet. Had it done
                                   // so, the reply would hold one step and differ from the empty
                                   // list the row expects.
                                   return c.session().state.Games.SleeperGame ? Reply{{Step{}}} : none;
                               },
                               {},
                               0}),
    testing::CaseName{});

TEST(WindowController, NothingRunsBeforeTheSessionStartNorAfterBeenden)
{
    // The page is left unstarted on purpose: a coup, Ctrl+Z and a button must each come back empty
    // before the first activation.
    Page page;
    EXPECT_EQ(page.coup("17"), none);
    EXPECT_EQ(page.controller.undo(nullptr, false), none);
    EXPECT_EQ(page.controller.click(mainControl("resetButton")), none);
    page.start();
    EXPECT_EQ(page.controller.activated(), none); // only the first activation starts
    const Reply asked = page.controller.menu(menuItem("Beenden"));
    EXPECT_EQ(opened(asked), std::vector<Dialog>{Dialog::BeendenFrage});
    // While a dialog waits, the main window takes nothing.
    EXPECT_EQ(page.coup("3"), none);
    EXPECT_EQ(page.controller.menu(menuItem("Info")), none);
    const Reply ended = page.controller.press(Dialog::BeendenFrage, DialogButton::Beenden, {});
    EXPECT_TRUE(ended.has(Kind::CloseDialog));
    // Close comes last, after the dialog's own CloseDialog. A Focus would be for a window that is
    // about to go, so none may be among the steps.
    EXPECT_EQ(ended.steps.back().kind, Kind::Close);
    EXPECT_FALSE(ended.has(Kind::Focus));
    EXPECT_EQ(page.coup("3"), none);
    EXPECT_EQ(page.controller.undo(nullptr, false), none);
}

TEST(WindowController, TheSwitchesAndTheInputAsThePlayerLeftThemGoWithTheNextCommand)
{
    Page page;
    page.start();
    page.controller.switched(mainControl("sleeperGame"), true);
    page.controller.switched(mainControl("sevenNumberGame"), false);
    page.coup("8");
    EXPECT_TRUE(page.session.state.Games.SleeperGame);
    EXPECT_FALSE(page.session.state.Games.SevenNumberGame);
    // The coup went in as typed text; finding 8 at the front of the history shows that the input
    // reached the session along with the switches.
    EXPECT_EQ(page.session.state.DisplayHistory[0], 8);
}

// Each opening of a dialog puts the focus where its first opening does, so that the same keys do the same every time.
TEST(WindowController, EachOpeningOfADialogFocusesTheFirstControlOfItsTabOrder)
{
    struct Row
    {
        Dialog dialog;
        const char* focus;
    };
    for (const Row row :
         {Row{Dialog::Anfangssaldo, "startBalanceField"}, Row{Dialog::FiktiverVerlust, "playStartField"},
          Row{Dialog::Hub, "maxLossField"}, Row{Dialog::BeendenMitGewinn, "beendenButton"},
          Row{Dialog::Verlustbegrenzung, "beendenButton"}, Row{Dialog::BeendenFrage, "beendenButton"},
          Row{Dialog::Info, "schliessenButton"}}) {
        SCOPED_TRACE(caption(row.dialog));
        // Compared by address, so a control of the same name in another dialog would not pass.
        EXPECT_EQ(&WindowController::firstFocus(row.dialog), &dialogControl(row.dialog, row.focus));
    }

    // Two openings of each limit dialog, each answered by the button after the first and the Hub inside it: every
    // opening puts the focus where the first did.
    Page page;
    // From here on the limits are set so that a limit dialog opens at each coup, which gives the
    // repeated openings to compare.
    page.start();
    std::vector<Step> openings;
    // Sets the limits through the Hub, then plays four coups and presses through whatever opens.
    // The Hub opened by page.hub() itself is not collected, only those that come with the coups.
    const auto play = [&](const char* maxLoss, const char* winGoal) {
        page.hub(maxLoss, winGoal);
        for (int coup = 1; coup <= 4; ++coup) {
            std::vector<Dialog> standing;
            Reply reply = page.coup(std::to_string(coup));
            // A press may open the next dialog, so this goes on until none stands. The cap of ten
            // ends the loop if dialogs should keep coming back.
            for (int presses = 0; presses < 10 && !page.controller.standing().empty(); ++presses) {
                for (const Step& step : reply.steps) {
                    if (step.kind == Kind::OpenDialog) {
                        openings.push_back(step);
                    }
                }
                // The innermost dialog is at the back and is the one to answer; those beneath it
                // wait for it.
                const Dialog top = page.controller.standing().back();
                // "Weiterspielen" in either limit dialog leads into the Hub, and this is the
                // second opening under test. Dialogs of another kind are confirmed.
                const DialogButton button = top == Dialog::BeendenMitGewinn || top == Dialog::Verlustbegrenzung
                                                ? DialogButton::Weiterspielen
                                                : DialogButton::Ok;
                // The Hub gets the same two texts again. Other limits could keep the next coup
                // from reaching one, and the repeated openings would not come.
                reply = page.controller.press(top, button,
                                              top == Dialog::Hub ? std::vector<std::string>{maxLoss, winGoal}
                                                                 : std::vector<std::string>{"-100000"});
            }
        }
    };
    play("100000", "-100000"); // a win goal below the balance: "Beenden mit Gewinn" at every coup
    // The lower limit is the start balance less the loss typed, so a loss of -100000 puts it
    // 100000 above the start balance, out of reach of four small coups.
    play("-100000", "100000"); // a loss limit above it: "Verlustbegrenzung" at every coup
    std::map<Dialog, int> count;
    for (const Step& opening : openings) {
        SCOPED_TRACE(caption(opening.dialog));
        ++count[opening.dialog];
        EXPECT_EQ(opening.control, &WindowController::firstFocus(opening.dialog));
    }
    // Without these floors the loop above would pass on an empty list. Two openings of each limit
    // dialog bring at least four Hubs, one inside each.
    EXPECT_GE(count[Dialog::BeendenMitGewinn], 2);
    EXPECT_GE(count[Dialog::Verlustbegrenzung], 2);
    EXPECT_GE(count[Dialog::Hub], 4);
}

TEST(WindowController, APressThatFailsLeavesItsDialogWithTheErrorAndItsTexts)
{
    Page page;
    page.start();
    page.controller.click(mainControl("hubButton"));
    // The first text is no number and makes the press fail; the second would be accepted. Both
    // must come back, the good one too, so that the player corrects one field and retypes nothing.
    const std::vector<std::string> typed{"x", "40"};
    const Reply failed = page.controller.press(Dialog::Hub, DialogButton::Ok, typed);
    // ShowFields comes after the Redraw and carries the typed texts, not the values the session
    // still holds.
    EXPECT_EQ(kinds(failed), (std::vector<Kind>{Kind::ShowError, Kind::Redraw, Kind::ShowFields}));
    EXPECT_EQ(failed.steps.back().texts, typed);
    EXPECT_EQ(page.controller.standing(), std::vector<Dialog>{Dialog::Hub});
    // The error is not shown again when the next press runs the command again.
    const Reply closed = page.controller.press(Dialog::Hub, DialogButton::Ok, std::vector<std::string>{"300", "40"});
    EXPECT_FALSE(closed.has(Kind::ShowError));
    EXPECT_EQ(kinds(closed), (std::vector<Kind>{Kind::CloseDialog, Kind::Redraw}));
    // The loss counts down from the start balance: 300 typed gives a lower limit 300 below it.
    // This also shows that the corrected text was used, not the failed one.
    EXPECT_EQ(page.session.state.LowerLimit, page.session.state.StartBalance - 300);
}

TEST(WindowController, ReadsTheProgramsOptions)
{
    struct Row
    {
        std::vector<std::string> arguments;
        bool journal;
        bool resume;
        std::optional<std::filesystem::path> file;
        // The exit code of a refusal: 2 for arguments that cannot be used, 0 for --help and
        // --version, which ask for a text and get it. In such rows journal, resume and file are
        // not looked at.
        int refusedWith = -1; // -1: read
    };
    // A file is accepted only together with --resume, on either side of it, and only one; a file
    // alone or two files are refused. --no-journal can be combined with resuming.
    const std::vector<Row> rows{
        {{}, true, false, std::nullopt},
        {{"--no-journal"}, false, false, std::nullopt},
        {{"--resume"}, true, true, std::nullopt},
        {{"--resume", "abend.vantora"}, true, true, "abend.vantora"},
        {{"abend.vantora", "--resume", "--no-journal"}, false, true, "abend.vantora"},
        {{"abend.vantora"}, true, false, std::nullopt, 2},
        {{"--resume", "a", "b"}, true, false, std::nullopt, 2},
        {{"--frobnicate"}, true, false, std::nullopt, 2},
        {{"--help"}, true, false, std::nullopt, 0},
        {{"--version"}, true, false, std::nullopt, 0},
    };
    for (const Row& row : rows) {
        std::string line;
        for (const std::string& argument : row.arguments) {
            line += argument + ' ';
        }
        SCOPED_TRACE(line);
        // Gives either the options or a reply that refuses, never both; the variant is asked which
        // one before it is read.
        const auto read = WindowController::readArguments(row.arguments, "3.0.0");
        if (row.refusedWith >= 0) {
            ASSERT_TRUE(std::holds_alternative<Reply>(read));
            const Step& refusal = std::get<Reply>(read).steps.front();
            EXPECT_EQ(refusal.kind, Kind::Refuse);
            EXPECT_EQ(refusal.exitCode, row.refusedWith);
            // The version's text must hold the version passed in, and any other refusal the usage
            // line, so an unknown option also shows what is allowed. Reading front() needs at
            // least one argument, which each refused row has.
            EXPECT_NE(refusal.text.find(row.arguments.front() == "--version" ? "3.0.0" : "--resume [DATEI]"),
                      std::string::npos);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Options>(read));
        const Options& options = std::get<Options>(read);
        EXPECT_EQ(options.journal, row.journal);
        EXPECT_EQ(options.resume, row.resume);
        EXPECT_EQ(options.file, row.file);
    }
}

// A front end with a nested loop: a dialog waits inside the command while the scripted player presses in it.
struct Window : WindowController::Nested
{
    struct Press
    {
        Dialog dialog;
        DialogButton button;
        std::vector<std::string> texts;
    };
    // Passing itself makes the controller wait inside dialogs through the two overrides below;
    // Page passes nothing and gets its answers back from the calls.
    WindowController controller{this};
    Session session{controller};
    // One queue for all dialogs, in the order of the evening, so a dialog opened inside another
    // takes its presses from the same front.
    std::deque<Press> presses;
    std::vector<Step> carried;

    Window() { controller.attach(session); }

    // Reached from two sides: the controller hands over steps in the middle of a command, and
    // waitWhileOpen passes on the reply to each press. Together they give one list in the order in
    // which things happened.
    void carryOut(const Reply& reply) override
    {
        carried.insert(carried.end(), reply.steps.begin(), reply.steps.end());
    }
    // Stands in for the dialog's own loop. It ends when a press closes the dialog, when the queue
    // is empty, or when the next press is meant for another dialog. A press that fails closes
    // nothing, so the loop goes on: after "x" in the Hub it takes the "0" that follows.
    void waitWhileOpen(Dialog dialog) override
    {
        while (!presses.empty() && presses.front().dialog == dialog) {
            // Copied and removed before it is pressed, so that a wait entered from within the
            // press would find the next one in front.
            const Press press = presses.front();
            presses.pop_front();
            const Reply reply = controller.press(press.dialog, press.button, press.texts);
            carryOut(reply);
            if (reply.has(Kind::CloseDialog)) {
                return;
            }
        }
    }
};

// Leaves out the first line, since its time would make two journals of the same evening differ.
std::string journalText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string first;
    std::getline(in, first); // the version and the time
    std::ostringstream rest;
    rest << in.rdbuf();
    return rest.str();
}

// The evening of a page, whose commands run again at each press, and of a window, whose dialogs wait inside them:
// the same dialogs, the same state, the same journal, line for line, with its marks of a dialog that waited.
TEST(WindowController, ACommandRunAgainAtEachPressShowsAndWritesWhatAWindowThatWaitsDoes)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantora-controller-test";
    std::error_code ignored;
    // The folder has a fixed name, so one left behind by an earlier run has to go first. The error
    // code keeps a missing folder from throwing.
    std::filesystem::remove_all(folder, ignored);
    using Press = Window::Press;
    // One script for both front ends. The loss of "0" puts the lower limit at the start balance,
    // so that one of the coups runs into "Verlustbegrenzung"; the Hub inside it then allows 100.
    const std::vector<Press> answers{
        {Dialog::FiktiverVerlust, DialogButton::Ok, {"1000"}},
        {Dialog::Hub, DialogButton::Ok, {"x", "50"}}, // fails: the error, and the Hub stays
        {Dialog::Hub, DialogButton::Ok, {"0", "50"}},
        {Dialog::Verlustbegrenzung, DialogButton::Weiterspielen, {}},
        {Dialog::Hub, DialogButton::Ok, {"100", "50"}},
    };
    // The calls both front ends make, kept in one place so that they cannot drift apart. What is
    // done with each reply is left to the caller, as this is where the two differ.
    const auto evening = [](WindowController& controller, const std::function<void(const Reply&)>& answer) {
        answer(controller.activated());
        controller.typed("");
        answer(controller.click(mainControl("hubButton")));
        for (int coup = 1; coup <= 6; ++coup) {
            controller.typed(std::to_string(coup));
            answer(controller.enter(&WindowController::input()));
        }
    };

    // The journals stay open while their controllers live, and a file open cannot be removed on every system.
    auto window = std::make_unique<Window>();
    auto page = std::make_unique<Page>();
    // The window's folder is made beforehand and the page's is not; the journal has to be found in
    // both at the end.
    std::filesystem::create_directories(folder / "window");
    // Comes before the evening, so that the journal already stands when the first activation
    // answers its dialog.
    window->controller.start({}, folder / "window", "3.0.0");
    window->presses.assign(answers.begin(), answers.end());
    std::vector<Dialog> windowOpened;
    // Nothing is left to do with a reply here: the presses were made inside the command, and the
    // openings are read from what the window carried out.
    evening(window->controller, [&](const Reply&) {});
    for (const Step& step : window->carried) {
        if (step.kind == Kind::OpenDialog) {
            windowOpened.push_back(step.dialog);
        }
    }
    EXPECT_TRUE(window->presses.empty());

    page->controller.start({}, folder / "page", "3.0.0");
    std::deque<Press> left(answers.begin(), answers.end());
    std::vector<Dialog> pageOpened;
    // Has to be a std::function with a name, because it calls itself: the reply to a press may
    // open the next dialog, as "Weiterspielen" does with the Hub. It stops when no dialog stands
    // or when the next press is for a dialog other than the top one.
    std::function<void(const Reply&)> answer = [&](const Reply& reply) {
        for (const Dialog dialog : opened(reply)) {
            pageOpened.push_back(dialog);
        }
        const std::vector<Dialog> standing = page->controller.standing();
        if (!standing.empty() && !left.empty() && left.front().dialog == standing.back()) {
            const Press press = left.front();
            // Taken from the queue before the call below, which comes back into this function and
            // must find the next press in front.
            left.pop_front();
            answer(page->controller.press(press.dialog, press.button, press.texts));
        }
    };
    evening(page->controller, answer);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(page->controller.standing().empty());

    EXPECT_EQ(pageOpened, windowOpened);
    // Four openings for five answers: the press with "x" fails and leaves the Hub standing, so it
    // does not count as opened again.
    EXPECT_EQ(pageOpened,
              (std::vector<Dialog>{Dialog::FiktiverVerlust, Dialog::Hub, Dialog::Verlustbegrenzung, Dialog::Hub}));
    EXPECT_TRUE(page->session.state == window->session.state);
    const auto journalOf = [&](const char* name) { return journalText(*SessionJournal::latest(folder / name)); };
    // The sessions go with their owners, so the states had to be compared before this. Only now
    // are the files read.
    window.reset();
    page.reset();
    const std::string written = journalOf("window");
    EXPECT_EQ(journalOf("page"), written);
    // The failed answer is kept as well, ahead of the good one and of the command that both belong
    // to.
    EXPECT_NE(written.find(":answer hub \"x\" \"50\" ok\n:answer hub \"0\" \"50\" ok\n:open hub\n"), std::string::npos)
        << written;
    EXPECT_NE(written.find("# offen: "), std::string::npos) << written;
    std::filesystem::remove_all(folder, ignored);
}

// Resumed while the Hub waited inside "Verlustbegrenzung": both stand again, the limit beneath with the focus on the
// button that opened the Hub, the Hub on top with the focus on its first field.
TEST(WindowController, AResumedCommandShowsTheDialogsAsTheyStood)
{
    // A session where the next coup reaches the loss limit, as a journal played to just before that coup.
    testing::FakePort scripted;
    Session scratch(scripted);
    scratch.startSession();
    // A loss of 0 puts the lower limit at the start balance, so the limit comes within a few
    // coups.
    scripted.answer(Dialog::Hub, {DialogButton::Ok, "0", std::nullopt});
    scratch.openDialog(Dialog::Hub);
    SessionState reached;
    std::string limitCoup;
    // Finds the coup that opens the limit by trying, and keeps the state from just before each
    // one. If the dialog opened at the fourth coup, reached would be the state after the third and
    // limitCoup "4".
    for (int coup = 1; coup <= 12 && limitCoup.empty(); ++coup) {
        reached = scratch.state;
        scratch.enterCoup(std::to_string(coup));
        if (std::find(scripted.opened.begin(), scripted.opened.end(), "Verlustbegrenzung") != scripted.opened.end()) {
            limitCoup = std::to_string(coup);
        }
    }
    // Stops the test here if no coup reached the limit, since the pending command below would be
    // built from an empty text.
    ASSERT_FALSE(limitCoup.empty());
    // The coup is stored with one answer, the "Weiterspielen" already given in the limit. The Hub
    // that follows has none, so the resumed command runs as far as the Hub and waits there.
    const PendingCommand pending{Command::coup(limitCoup),
                                 {Answer{Dialog::Verlustbegrenzung, {}, DialogButton::Weiterspielen}}};
    // Shared by both front ends, which deliver the same openings by different ways: the page in
    // its reply, the window among the steps it carried out.
    const auto check = [](const std::vector<Step>& steps) {
        std::vector<const Step*> openings;
        for (const Step& step : steps) {
            if (step.kind == Kind::OpenDialog) {
                openings.push_back(&step);
            }
        }
        // Ends this lambda when the number is wrong, so the two indexes below are within the list.
        ASSERT_EQ(openings.size(), 2U);
        EXPECT_EQ(openings[0]->dialog, Dialog::Verlustbegrenzung);
        // Not the control that firstFocus gives for this dialog, which is "beendenButton": the
        // focus stays on the button already pressed.
        EXPECT_EQ(openings[0]->control, &dialogControl(Dialog::Verlustbegrenzung, "weiterspielenButton"));
        EXPECT_EQ(openings[1]->dialog, Dialog::Hub);
        EXPECT_EQ(openings[1]->control, &dialogControl(Dialog::Hub, "maxLossField"));
    };
    // Puts the session at the state before the limit and types the coup as the player had left it;
    // the activation then runs the pending command. The check for exactly two openings also rules
    // out the start dialog "Fiktiver Verlust".
    const auto reachLimit = [&](Session& session, WindowController& controller,
                                const std::function<void(const Reply&)>& answer) {
        session.resume(reached);
        controller.typed(limitCoup);
        answer(controller.activated());
    };
    {
        SCOPED_TRACE("a page");
        Page page;
        page.controller.setPending(pending);
        std::vector<Step> steps;
        reachLimit(page.session, page.controller, [&](const Reply& reply) { steps = reply.steps; });
        check(steps);
        EXPECT_EQ(page.controller.standing(), (std::vector<Dialog>{Dialog::Verlustbegrenzung, Dialog::Hub}));
        // The loss typed puts the lower limit above the balance once more, yet the command ends
        // here; the limit is not asked again within the same coup.
        const Reply closed =
            page.controller.press(Dialog::Hub, DialogButton::Ok, std::vector<std::string>{"-100000", "100000"});
        EXPECT_EQ(kinds(closed).front(), Kind::CloseDialog);
        EXPECT_TRUE(page.controller.standing().empty());
        std::vector<Dialog> closing;
        for (const Step& step : closed.steps) {
            if (step.kind == Kind::CloseDialog) {
                closing.push_back(step.dialog);
            }
        }
        // From the inside out: the Hub on top closes before the limit that waited beneath it.
        EXPECT_EQ(closing, (std::vector<Dialog>{Dialog::Hub, Dialog::Verlustbegrenzung}));
    }
    {
        SCOPED_TRACE("a window");
        Window window;
        window.controller.setPending(pending);
        // Queued before the activation, because that call comes back only when the command is
        // through and the Hub has been answered inside it.
        window.presses.push_back({Dialog::Hub, DialogButton::Ok, {"-100000", "100000"}});
        std::vector<Step> after;
        reachLimit(window.session, window.controller, [&](const Reply& reply) { after = reply.steps; });
        check(window.carried);
        // The limit closes once the command has run on past it.
        EXPECT_NE(std::find_if(after.begin(), after.end(),
                               [](const Step& step) {
                                   return step.kind == Kind::CloseDialog && step.dialog == Dialog::Verlustbegrenzung;
                               }),
                  after.end());
        EXPECT_TRUE(window.controller.standing().empty());
    }
}

#ifndef _WIN32
// A page whose journal is written to a folder of its own, its session started.
struct JournalledPage
{
    // The random number gives each run a folder of its own, so that test programs running side by
    // side do not remove each other's files.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantora-durable-test-" + std::to_string(std::random_device{}()));
    // Held by pointer so that it can end before the folder does, and so that a test can close the
    // window by itself.
    std::unique_ptr<Page> page = std::make_unique<Page>();

    JournalledPage()
    {
        // The journal is started before the session, so the lines of the start are in it and the
        // first command of a test adds to a file that already exists.
        page->controller.start({}, folder, "3.0.0");
        page->start();
    }
    // The destructor removes the folder, so a second object for the same folder would take it from
    // the first.
    JournalledPage(const JournalledPage&) = delete;
    JournalledPage& operator=(const JournalledPage&) = delete;
    // The page goes first and closes its journal, since an open file may stand in the way of
    // removing the folder. The error code keeps a failed removal from throwing out of a
    // destructor.
    ~JournalledPage()
    {
        page.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Asks the live controller, so neither this nor lines() may be called once the page has been
    // reset.
    std::filesystem::path path() const { return page->controller.runner().journal()->path(); }
    std::string lines() const { return journalText(path()); }
};

// The window paints first, and the lines go to the disk behind it; a window that has not said so before the next
// command finds them made durable before that command runs, and its own lines not yet written.
TEST(WindowController, ACommandsJournalLinesAreDurableBeforeTheNextCommandRuns)
{
    // Declared ahead of the page and therefore destroyed after it, so it is still there when the
    // page hands over its last lines.
    const DiskSync::Watch watch;
    JournalledPage journalled;
    Page& page = *journalled.page;
    // Hands over what the start left behind, so that the count below belongs to the coup alone.
    page.controller.painted();
    DiskSync::calls = 0;
    EXPECT_TRUE(page.coup("5").has(Kind::Redraw));
    EXPECT_EQ(DiskSync::calls, 0);
    // The line is in the file as soon as the command returns, though no sync has been made;
    // writing and making durable are two steps.
    EXPECT_TRUE(journalled.lines().ends_with("\n5\n")) << journalled.lines();
    EXPECT_EQ(page.controller.painted(), none);
    EXPECT_EQ(DiskSync::calls, 1);
    EXPECT_EQ(page.controller.painted(), none);
    EXPECT_EQ(DiskSync::calls, 1); // nothing left to hand over

    struct Taken
    {
        const char* name;
        std::function<Reply()> command;
        // What the file must end on at the first sync. Each row names the line left by the row
        // before it, so the order of the rows matters.
        const char* last; // the line of the command before
    };
    const std::vector<Taken> commands{
        {"a coup", [&] { return page.coup("23"); }, "17"},
        {"Ctrl+Z", [&] { return page.controller.undo(nullptr, false); }, "23"},
        {"a button", [&] { return page.controller.click(mainControl("resetButton")); }, ":undo"},
        {"a dialog's press", [&] { return page.hub("100", "50"); }, ":reset"},
    };
    // Played without painted() after it, which leaves a line waiting for the first row; each row
    // then leaves its own for the next.
    page.coup("17");
    for (const Taken& taken : commands) {
        SCOPED_TRACE(taken.name);
        int coupsAtSync = -1;
        std::string linesAtSync;
        // Looks at the session and the file in the moment of the sync. Only the first sync of a
        // row counts, hence the check for -1: the Hub's row makes two calls and may sync again.
        DiskSync::onCall = [&] {
            if (coupsAtSync < 0) {
                coupsAtSync = page.session.state.CoupCount;
                linesAtSync = journalled.lines();
            }
        };
        const int coupsBefore = page.session.state.CoupCount;
        DiskSync::calls = 0;
        taken.command();
        EXPECT_GE(DiskSync::calls, 1);
        // The count has not moved yet, so the hand-over came before the command ran. For the coup
        // 23 both values are those from before it.
        EXPECT_EQ(coupsAtSync, coupsBefore);
        // The newline in front makes it a whole line: "17" must stand alone and not end a longer
        // one.
        EXPECT_TRUE(linesAtSync.ends_with("\n" + std::string(taken.last) + "\n")) << linesAtSync;
        // The hook refers to variables of this turn of the loop, which are about to end.
        DiskSync::onCall = nullptr;
    }
}

// A disk that fails the hand-over of a command's lines: the player is told once, as for a write that failed, whether
// the window had painted or the next command came first, and the file ends on the last line the disk took.
TEST(WindowController, ADeferredHandOverThatFailsIsToldOnceAndLeavesWholeLines)
{
    struct Failing
    {
        const char* name;
        std::function<Reply(Page&)> after;
    };
    // Three ways in which the waiting lines can come to be handed over; in each of them the
    // failure must be told in the reply of the very call that met it.
    const std::vector<Failing> rows{
        {"once the window has painted", [](Page& page) { return page.controller.painted(); }},
        {"when the next command is taken", [](Page& page) { return page.coup("7"); }},
        {"when \"Beenden\" is chosen", [](Page& page) { return page.controller.menu(menuItem("Beenden")); }},
    };
    for (const Failing& row : rows) {
        SCOPED_TRACE(row.name);
        const DiskSync::Watch watch;
        JournalledPage journalled;
        Page& page = *journalled.page;
        page.coup("5");
        page.controller.painted();
        // The file as the disk has taken it, ending on the coup 5. This is the measure for what
        // may be left after the failure.
        const std::string durable = journalled.lines();
        page.coup("36");
        // Only the next sync fails; one after it would succeed, so silence later on is not due to
        // a disk that goes on failing.
        DiskSync::failures = 1;
        const Reply told = row.after(page);
        const auto warnings = std::count_if(told.steps.begin(), told.steps.end(),
                                            [](const Step& step) { return step.kind == Kind::JournalFailed; });
        EXPECT_EQ(warnings, 1);
        // With no warning the search below would end past the last step, so it is read only when
        // there is one.
        if (warnings == 1) {
            const Step& warning = *std::find_if(told.steps.begin(), told.steps.end(),
                                                [](const Step& step) { return step.kind == Kind::JournalFailed; });
            // The text names the file and gives the system's own wording for the error EIO.
            EXPECT_EQ(warning.text, SessionJournal::failureMessage(journalled.path(), "Input/output error"));
        }
        // The line for 36 had been written before its sync failed and must be gone again, so that
        // the file holds nothing the disk did not confirm.
        EXPECT_EQ(journalled.lines(), durable);
        EXPECT_TRUE(durable.ends_with("\n5\n")) << durable;
        // Nothing more is written, nor told.
        for (const Reply& later : {page.coup("9"), page.controller.painted()}) {
            // The braced list is evaluated in order: the coup 9 is played first and painted()
            // follows it, the two places where a second warning could come.
            EXPECT_FALSE(later.has(Kind::JournalFailed));
        }
        EXPECT_EQ(journalled.lines(), durable);
    }
}

// "Beenden" closes the window once its lines are durable; a window closed otherwise hands them over as it goes.
TEST(WindowController, TheCloseMakesTheLastLinesDurable)
{
    const DiskSync::Watch watch;
    {
        SCOPED_TRACE("Beenden");
        JournalledPage journalled;
        Page& page = *journalled.page;
        page.coup("5");
        // Choosing the menu item is a command of its own and hands over the line of the coup 5.
        // The counter is set to 0 only after it, which leaves the close to be counted.
        page.controller.menu(menuItem("Beenden"));
        std::string linesAtSync;
        DiskSync::onCall = [&] { linesAtSync = journalled.lines(); };
        DiskSync::calls = 0;
        const Reply ended = page.controller.press(Dialog::BeendenFrage, DialogButton::Beenden, {});
        ASSERT_FALSE(ended.steps.empty());
        EXPECT_EQ(ended.steps.back().kind, Kind::Close);
        EXPECT_EQ(DiskSync::calls, 1);
        // Nothing may be written after the last sync: what the file held then is what it holds at
        // the end.
        EXPECT_EQ(linesAtSync, journalled.lines());
        EXPECT_TRUE(linesAtSync.ends_with("\n:open beenden\n")) << linesAtSync;
        // Cleared while the string it writes to still exists; that string ends before the page,
        // whose own end could sync once more.
        DiskSync::onCall = nullptr;
    }
    {
        SCOPED_TRACE("the window's end");
        JournalledPage journalled;
        // Neither painted nor followed by another command, so its line is still waiting when the
        // window goes.
        journalled.page->coup("5");
        DiskSync::calls = 0;
        // Ends the controller without "Beenden", which must hand over the waiting line in one
        // sync. The fixture's destructor resets the pointer again, which does nothing once it is
        // empty.
        journalled.page.reset();
        EXPECT_EQ(DiskSync::calls, 1);
    }
}
#endif

} // namespace
} // namespace vantora::script
