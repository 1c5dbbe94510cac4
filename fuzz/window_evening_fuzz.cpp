// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: an evening of the window, from any bytes, played twice through the window's controller: once as a
// window that waits inside a command while its dialog stands, once as a page, which cannot wait and whose command
// runs again at every press. The player does the same in both (the same coups, clicks, menu items, Ctrl+Z and the
// same answer to the n-th dialog that opens), so both must show the same dialogs, end in the same state and write
// the same journal, line for line.
#include "script/window_controller.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using vantora::Dialog;
using vantora::DialogButton;
using vantora::Session;
using vantora::script::Reply;
using vantora::script::Step;
using vantora::script::WindowController;
namespace layout = vantora::layout;

[[noreturn]] void fail(std::string_view what)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// The bytes read in order; past their end, zeros.
class Bytes
{
public:
    explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    std::uint8_t next() { return done() ? 0 : bytes_[at_++]; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// What a player types: coups, numbers that are none, and the texts of the limits' fields.
constexpr std::string_view Texts[] = {"",  "x",   "-1", "37",  " 5",   "0x10",      "$1F", "1x", "99999999999",
                                      "0", "100", "5",  "500", "1000", "2147483647"};

std::string textOf(std::uint8_t byte)
{
    return byte < 37 * 4 ? std::to_string(byte % 37) : std::string(Texts[byte % std::size(Texts)]);
}

const layout::Control& mainControl(std::string_view name)
{
    for (const layout::Control& control : layout::MainWindow.controls) {
        if (control.name == name) {
            return control;
        }
    }
    fail("no such control");
}

std::vector<const layout::MenuItem*> menuItems()
{
    std::vector<const layout::MenuItem*> all;
    for (const layout::MenuItem& item : layout::MainWindow.menu) {
        all.push_back(&item);
        for (const layout::MenuItem& entry : item.items) {
            all.push_back(&entry);
        }
    }
    return all;
}

std::vector<const layout::Control*> checkBoxes()
{
    std::vector<const layout::Control*> all;
    for (const layout::Control& control : layout::MainWindow.controls) {
        if (control.does == layout::Does::SwitchGame) {
            all.push_back(&control);
        }
    }
    return all;
}

// The player's answers to the dialogs as they open, the n-th press the same in both runs: a button (or the close
// box) and, for each field, the text the dialog shows or one typed over it. After a number of presses the player
// only closes, so that no evening goes on for ever.
class Answers
{
public:
    explicit Answers(Bytes bytes) : bytes_(bytes) {}

    struct Press
    {
        DialogButton button;
        std::vector<std::string> texts;
    };
    Press next(Dialog dialog, const std::vector<std::string>& shown)
    {
        const vantora::DialogDescription& description = vantora::describe(dialog);
        Press press{DialogButton::CloseBox, shown};
        if (++presses_ > MostPresses) {
            return press;
        }
        const std::uint8_t choice = bytes_.next();
        if (choice % (description.buttons.size() + 1) < description.buttons.size()) {
            press.button = description.buttons[choice % (description.buttons.size() + 1)];
        }
        for (std::string& text : press.texts) {
            const std::uint8_t typed = bytes_.next();
            if (typed % 2 == 1) {
                text = textOf(typed / 2);
            }
        }
        return press;
    }

private:
    static constexpr int MostPresses = 40;
    Bytes bytes_;
    int presses_ = 0;
};

// What both runs note of the evening: the dialogs in the order they opened, and the error messages.
struct Seen
{
    std::vector<Dialog> opened;
    std::vector<std::string> errors;
    std::vector<std::vector<std::string>> shown = std::vector<std::vector<std::string>>(7);

    void note(const Reply& reply)
    {
        for (const Step& step : reply.steps) {
            if (step.kind == Step::Kind::OpenDialog) {
                opened.push_back(step.dialog);
            }
            if (step.kind == Step::Kind::OpenDialog || step.kind == Step::Kind::ShowFields) {
                shown[static_cast<std::size_t>(step.dialog)] = step.texts;
            }
            if (step.kind == Step::Kind::ShowError) {
                errors.push_back(step.text);
            }
        }
    }
};

// A window: the dialog waits inside the command while the player presses in it.
struct Window : WindowController::Nested
{
    explicit Window(Answers answers) : answers(std::move(answers)) { controller.attach(session); }

    void carryOut(const Reply& reply) override { seen.note(reply); }
    void waitWhileOpen(Dialog dialog) override
    {
        for (;;) {
            Answers::Press press = answers.next(dialog, seen.shown[static_cast<std::size_t>(dialog)]);
            const Reply reply = controller.press(dialog, press.button, press.texts);
            carryOut(reply);
            for (const Step& step : reply.steps) {
                if (step.kind == Step::Kind::CloseDialog && step.dialog == dialog) {
                    return;
                }
            }
            if (press.button == DialogButton::CloseBox) {
                fail("the close box did not close the dialog in a window");
            }
        }
    }
    void answer(const Reply& reply) { seen.note(reply); }

    Answers answers;
    WindowController controller{this};
    Session session{controller};
    Seen seen;
};

// A page: every call returns, and the player answers the dialog on top, if one stands.
struct Page
{
    explicit Page(Answers answers) : answers(std::move(answers)) { controller.attach(session); }

    void answer(const Reply& first)
    {
        seen.note(first);
        for (int pressed = 0;; ++pressed) {
            const std::vector<Dialog> standing = controller.standing();
            if (standing.empty()) {
                return;
            }
            if (pressed > 1000) {
                fail("a dialog of the page stays whatever is pressed");
            }
            const Dialog dialog = standing.back();
            Answers::Press press = answers.next(dialog, seen.shown[static_cast<std::size_t>(dialog)]);
            seen.note(controller.press(dialog, press.button, press.texts));
        }
    }

    Answers answers;
    WindowController controller;
    Session session{controller};
    Seen seen;
};

// The player's evening, from the bytes: each byte a call of the main window, some with a byte of their own.
template <typename FrontEnd>
void play(FrontEnd& front, Bytes bytes)
{
    static const std::vector<const layout::MenuItem*> menu = menuItems();
    static const std::vector<const layout::Control*> boxes = checkBoxes();
    WindowController& controller = front.controller;
    front.answer(controller.activated());
    for (int calls = 0; !bytes.done() && calls < 64; ++calls) {
        const std::uint8_t call = bytes.next();
        switch (call % 8) {
        case 0:
        case 1:
            controller.typed(textOf(bytes.next()));
            front.answer(controller.enter(&WindowController::input()));
            break;
        case 2:
            front.answer(controller.click(mainControl("resetButton")));
            break;
        case 3:
            front.answer(controller.click(mainControl("hubButton")));
            break;
        case 4:
            front.answer(controller.menu(*menu[bytes.next() % menu.size()]));
            break;
        case 5:
            front.answer(controller.undo(&WindowController::input(), false));
            break;
        case 6: {
            const layout::Control& box = *boxes[bytes.next() % boxes.size()];
            controller.switched(box, (call & 0x80) != 0);
            break;
        }
        default:
            controller.typed(textOf(bytes.next()));
            front.answer(controller.enter(&mainControl((call & 0x80) != 0 ? "resetButton" : "hubButton")));
            break;
        }
    }
}

std::string journalText(const std::filesystem::path& folder)
{
    const auto latest = vantora::script::SessionJournal::latest(folder);
    if (!latest) {
        return {};
    }
    std::ifstream in(*latest, std::ios::binary);
    std::string first;
    std::getline(in, first); // the version and the time, which differ
    std::ostringstream rest;
    rest << in.rdbuf();
    return rest.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first half of the bytes is the evening, the second the answers to its dialogs.
    const std::span<const std::uint8_t> all(data, size);
    const Bytes evening(all.first(size / 2));
    const Answers answers{Bytes(all.subspan(size / 2))};

    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantora-window-evening-" + std::to_string(getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder / "window");
    std::filesystem::create_directories(folder / "page");

    Seen windowSeen;
    Seen pageSeen;
    bool sameState = false;
    {
        Window window(answers);
        Page page(answers);
        window.controller.start({}, folder / "window", "3.0.0");
        page.controller.start({}, folder / "page", "3.0.0");
        play(window, evening);
        play(page, evening);
        sameState = window.session.state == page.session.state;
        windowSeen = window.seen;
        pageSeen = page.seen;
    }
    if (windowSeen.opened != pageSeen.opened) {
        fail("the page opened other dialogs than the window");
    }
    if (windowSeen.errors != pageSeen.errors) {
        fail("the page showed other errors than the window");
    }
    if (!sameState) {
        fail("the page ended in another state than the window");
    }
    if (journalText(folder / "window") != journalText(folder / "page")) {
        fail("the page wrote another journal than the window");
    }
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
