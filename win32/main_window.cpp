// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/main_window.h"

#include "layout/accessible_names.h"
#include "layout/screen_place.h"
#include "win32/accessible_name.h"
#include "win32/application_title.h"
#include "win32/session_dialog.h"
#include "win32/text.h"
#include "win32/win32_session_port.h"

#include <algorithm>
#include <windowsx.h>

namespace vantora::win32 {

namespace {

// Both classes start with DefWindowProcW. The constructor gives the main window its real procedure
// once the window can lead back to its object; the owner window keeps the default one.
constexpr const wchar_t* MainClass = L"VantoraMainWindow";
constexpr const wchar_t* OwnerClass = L"VantoraApplication";
// Used to create the window and again in placeAll to work out its frame, so both must see the same
// styles. Without WS_THICKFRAME the player cannot drag the size, which comes from the layout
// alone.
constexpr DWORD MainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD MainExtendedStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;

// Each group of ids has its own range, because command() tells them apart by number. The main
// controls count from 100 in the layout's order and must stay below 200, where the bankroll
// panel's begin. Menu entries count from 1000, and 999 stays just under them, so a blank menu item
// matches nothing.
constexpr int FirstMainId = 100;
constexpr int FirstBankrollId = 200;
constexpr int DateId = 300;
constexpr int BlankMenuId = 999;
constexpr int FirstMenuId = 1000;

// Runs the session start once the activation that asks for it is over.
constexpr UINT StartMessage = WM_APP + 1;
// Paints what a command changed, then tells the controller, which makes the command's journal lines durable.
constexpr UINT PaintedMessage = WM_APP + 2;

void registerClasses()
{
    // A static local runs its initialiser once, so a second MainWindow in the same process does
    // not register the names again.
    static const bool registered = [] {
        WNDCLASSEXW type{};
        type.cbSize = sizeof(type);
        // Messages sent while CreateWindowExW still runs arrive before window_ is set and before
        // any object can be found; the default procedure answers them.
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        type.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        type.lpszClassName = MainClass;
        const bool main = RegisterClassExW(&type) != 0;
        type.lpszClassName = OwnerClass;
        return main && RegisterClassExW(&type) != 0;
    }();
    static_cast<void>(registered);
}

// The primary screen without the task bar. The rectangle starts out as zeros and stays empty if
// the system call fails.
RECT primaryWorkArea()
{
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// RGB puts red into the lowest byte: red 255, green 128, blue 0 becomes 0x0080FF. The channels are
// therefore passed one by one.
COLORREF colourRef(layout::Colour colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

// Draws one line centred vertically in its place. The length is passed along because a view need
// not end in a null, and DT_NOPREFIX keeps an ampersand as a character. The earlier font is
// selected again at the end, so the FontSet's font does not stay selected in the DC.
void drawText(HDC dc, HFONT font, std::wstring_view text, RECT place, layout::Align align, COLORREF colour)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP;
    format |= align == layout::Align::Left ? DT_LEFT : align == layout::Align::Right ? DT_RIGHT : DT_CENTER;
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &place, format);
    SelectObject(dc, previous);
}

// PtInRect counts the left and top edges as inside, the right and bottom ones as outside. For a
// place from 0 to 10, x = 10 already belongs to the neighbour, so two adjoining cells never both
// claim a point.
bool inside(const RECT& place, POINT point)
{
    return PtInRect(&place, point) != FALSE;
}

} // namespace

// Builds every window without a size; placeAll then gives them fonts and places, and render fills
// them. That order matters: placeAll uses all three panels, and dpi() reads fonts_, which does not
// exist before it.
MainWindow::MainWindow(Session& session)
{
    controller_.attach(session);
    registerClasses();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring title = applicationTitle();
    owner_ = CreateWindowExW(0, OwnerClass, title.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    const layout::MainWindowLayout& plan = layout::MainWindow;
    window_ = CreateWindowExW(MainExtendedStyle, MainClass, toWide(plan.caption).c_str(), MainStyle, 0, 0, 0, 0, owner_,
                              nullptr, instance, nullptr);
    // The object's address goes in before the procedure, so the first message that reaches
    // procedure() already finds its object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindow::procedure));
    buildMenu();

    controls_ = makeControls(plan.controls, window_, FirstMainId);
    // Keeps the handles that are needed later. A check box goes to the slot of its game's
    // description, found by pointer distance: the third description gives index 2. render() relies
    // on games_ having the same order as GameDescriptions; at() throws on an index beyond the
    // array.
    for (const BuiltControl& built : controls_) {
        const layout::Control& control = *built.control;
        if (control.kind == layout::Kind::Field) {
            input_ = built.window;
        } else if (control.kind == layout::Kind::CheckBox) {
            games_.at(static_cast<std::size_t>(control.game - GameDescriptions.data())) = built.window;
        }
    }
    // The callbacks hold this object's address, so a panel must not call them once the window is
    // gone.
    permanence_ = std::make_unique<Panel>(
        plan.permanence, window_, [this](HDC dc, const RECT&) { paintPermanence(dc); },
        [this](POINT point) { clickPermanence(point); });
    grid_ = std::make_unique<Panel>(
        plan.grid, window_, [this](HDC dc, const RECT&) { paintGrid(dc); }, [this](POINT point) { clickGrid(point); });
    // The bankroll's cells are real child controls, so nothing is drawn by hand; Panel calls its
    // painter without testing it, hence the empty one.
    bankroll_ = std::make_unique<Panel>(plan.bankroll, window_, [](HDC, const RECT&) {});
    std::size_t row = 0;
    // Appended after the main controls, never before them: command() uses an id's index both for
    // the layout's controls and for controls_. The displays are collected in layout order, one per
    // row, and a fifth would make at() throw.
    for (const BuiltControl& built : makeControls(plan.bankroll.controls, bankroll_->window(), FirstBankrollId)) {
        controls_.push_back(built);
        if (built.control->kind == layout::Kind::Display) {
            bankrollValues_.at(row++) = built.window;
        }
    }
    date_ = makeControl(plan.date, window_, DateId);
    controls_.push_back({&plan.date, date_});

    placeAll(dpiOf(nullptr), primaryWorkArea());
    render();
}

// A Close step may already have destroyed the window, hence the tests. The object's address is
// cleared first: WM_DESTROY then goes to DefWindowProcW and not to handle(), which would post a
// quit message. The panels' windows are children and go with the main window, before the Panel
// objects themselves.
MainWindow::~MainWindow()
{
    if (IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (IsWindow(owner_)) {
        DestroyWindow(owner_);
    }
}

// Gives every item that can be chosen the id FirstMenuId plus its index in menuItems_, from which
// command() finds it again. A first menu with two entries takes 1000 and 1001; an item after it
// that opens directly from the bar takes 1002. A caption that merely holds a popup gets no id.
void MainWindow::buildMenu()
{
    menu_ = CreateMenu();
    const auto idOf = [this](const layout::MenuItem& item) {
        menuItems_.push_back(&item);
        return static_cast<UINT_PTR>(FirstMenuId) + menuItems_.size() - 1;
    };
    for (const layout::MenuItem& item : layout::MainWindow.menu) {
        const std::wstring caption = toWide(item.caption);
        if (!item.items.empty()) {
            HMENU popup = CreatePopupMenu();
            for (const layout::MenuItem& entry : item.items) {
                AppendMenuW(popup, MF_STRING, idOf(entry), toWide(entry.caption).c_str());
            }
            // With MF_POPUP the id parameter carries the popup's handle. The popup then belongs to
            // the bar and is destroyed with it.
            AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), caption.c_str());
        } else if (item.opens) {
            AppendMenuW(menu_, MF_STRING, idOf(item), caption.c_str());
        } else {
            AppendMenuW(menu_, MF_STRING, BlankMenuId, caption.c_str());
        }
    }
    // From here on the window owns the menu and destroys it with itself, so the destructor has
    // nothing to do for menu_.
    SetMenu(window_, menu_);
}

// Until the first activation the primary screen counts. Afterwards it is the screen the window is
// on, with the primary one again as the fallback if the monitor cannot be read.
RECT MainWindow::workArea() const
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (started_ && GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        return monitor.rcWork;
    }
    return primaryWorkArea();
}

// Sizes everything for one dpi, at the start and again whenever the dpi changes. It works from the
// layout each time and not from the current sizes, so rounding does not add up over several
// changes.
void MainWindow::placeAll(UINT dpi, const RECT& area)
{
    // Replaced first, because dpi() reads this set and the painters scale by it: a panel repainted
    // during the placing must already see the new value.
    fonts_ = std::make_unique<FontSet>(dpi);
    const Scale scale{dpi};
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->get(layout::WindowFont)), FALSE);
    placeControls(controls_, *fonts_);
    for (Panel* panel : {permanence_.get(), grid_.get(), bankroll_.get()}) {
        panel->place(dpi);
    }
    // The client keeps the size the layout gives it inside a classic frame with one line of menu bar.
    const layout::Rect outer = layout::MainWindow.outer;
    // The borders come off in layout units, before scaling. With an outer width of 400 and a
    // border of 3, for example, 394 units are scaled.
    const int clientWidth = scale(outer.width - 2 * layout::FrameBorder);
    const int clientHeight =
        scale(outer.height - 2 * layout::FrameBorder - layout::TitleBarHeight - layout::MenuBarHeight);
    // The place is worked out from the layout's scaled outer size, not from the real frame. The
    // area is passed as origin and extent: edges 0, 40, 1920, 1080 become 0, 40, 1920 by 1040.
    const layout::Rect scaled = scale.layoutRect(outer);
    const layout::Point at =
        layout::placeOnScreen(scaled, {area.left, area.top, area.right - area.left, area.bottom - area.top}, scaled);
    const RECT frame = frameAround(MainStyle, MainExtendedStyle, true, dpi);
    int width = clientWidth + frame.right - frame.left;
    int height = clientHeight + frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that takes more than one line takes its room from the client, and the frame the system draws may not
    // be the one it reported for the dpi: the client keeps its size.
    RECT client;
    GetClientRect(window_, &client);
    if (client.right != clientWidth || client.bottom != clientHeight) {
        // Adds what the client lacks to the outer size: 300 pixels wanted and 280 found makes the
        // window 20 higher. A client that is too large gives a negative difference and shrinks it.
        // SWP_NOMOVE keeps the place found above.
        width += clientWidth - client.right;
        height += clientHeight - client.bottom;
        SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
}

// Showing the window activates it, and the first WM_ACTIVATE posts StartMessage. Whatever the
// session's start needs, such as the journal, has to be set before this call.
void MainWindow::show()
{
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
}

// Writes the whole state and not a difference, so it may run at any time and as often as needed
// once the constructor has built the controls.
void MainWindow::render()
{
    const SessionState& st = controller_.session().state;
    setWindowText(input_, st.InputBox);
    for (std::size_t i = 0; i < games_.size(); ++i) {
        // BM_SETCHECK sends no BN_CLICKED, so setting a box here does not come back as a switch
        // made by the player.
        SendMessageW(games_[i], BM_SETCHECK, st.Games.*GameDescriptions[i].on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    for (std::size_t row = 0; row < bankrollValues_.size(); ++row) {
        const std::string value = layout::bankrollValue(st.Display, row);
        setWindowText(bankrollValues_[row], value);
        // Read with the caption before it and the unit after it.
        const std::span<const layout::Control> cells = bankroll_->layout().controls;
        // The layout lists three cells for each row: caption, value, unit. Row 2 therefore reads
        // cells 6 and 8 around its value, and changing that order would mix up the names.
        setAccessibleName(bankrollValues_[row],
                          layout::withCaption(cells[3 * row].caption, value, cells[3 * row + 2].caption));
    }
    permanence_->redraw();
    grid_->redraw();
    // The grid's numbers are painted and have no windows of their own, so the panel's text and
    // accessible name carry the bets for a screen reader.
    const std::string bets = layout::betsName(st.BetSet);
    SetWindowTextW(grid_->window(), toWide(bets).c_str());
    setAccessibleName(grid_->window(), bets);
}

// Pairs the cells with the history entries by position and stops at the shorter of the two. The
// colour comes from the entry, font and alignment from the layout.
void MainWindow::paintPermanence(HDC dc)
{
    const Scale scale{dpi()};
    const auto& cells = permanence_->layout().controls;
    const auto& coups = controller_.session().state.Display.HistoryColumn;
    for (std::size_t k = 0; k < cells.size() && k < coups.size(); ++k) {
        const HistoryCell cell = historyCell(coups[k]);
        drawText(dc, fonts_->get(cells[k].font.value_or(layout::WindowFont)), toWide(cell.text),
                 scale.rect(cells[k].place), cells[k].align, colourRef(layout::colourOf(cell.colour)));
    }
}

void MainWindow::paintGrid(HDC dc)
{
    const Scale scale{dpi()};
    const NumberSet& bets = controller_.session().state.BetSet;
    for (const layout::Control& control : grid_->layout().controls) {
        const RECT place = scale.rect(control.place);
        HFONT font = fonts_->get(control.font.value_or(layout::WindowFont));
        const COLORREF colour = colourRef(control.colour.value_or(layout::Colour{}));
        // A number appears only while it is in the bet set. Otherwise nothing is drawn, and the
        // background that was erased before painting shows through.
        if (control.number >= 0) {
            if (bets.test(static_cast<std::size_t>(control.number))) {
                drawText(dc, font, toWide(control.caption), place, control.align, colour);
            }
            continue;
        }
        // Filled before the text, which is drawn with a transparent background and would be
        // covered by a later fill.
        if (control.background) {
            HBRUSH brush = CreateSolidBrush(colourRef(*control.background));
            FillRect(dc, &place, brush);
            DeleteObject(brush);
        }
        // Kept in a named variable because text may point into it until drawText has finished.
        const DisplayText count = controller_.session().state.Display.CoupDisplay.text();
        const std::string_view text = control.kind == layout::Kind::Display ? count.view() : control.caption;
        drawText(dc, font, toWide(text), place, control.align, colour);
    }
}

// The cells are scaled exactly as in paintPermanence, so a click is judged by what is on the
// screen. Only a point in no cell goes to the controller.
void MainWindow::clickPermanence(POINT point)
{
    // Every cell shows a text, "--" at least; a click on one does nothing.
    const Scale scale{dpi()};
    const auto& cells = permanence_->layout().controls;
    if (std::none_of(cells.begin(), cells.end(),
                     [&](const layout::Control& cell) { return inside(scale.rect(cell.place), point); })) {
        carryOut(controller_.clickNowhere());
    }
}

// A number that is not shown counts as empty ground: a click at the place of 17 goes to the
// controller unless 17 is in the bet set. The test for a negative number comes first, because the
// cast would turn -1 into a huge index.
void MainWindow::clickGrid(POINT point)
{
    const Scale scale{dpi()};
    const NumberSet& bets = controller_.session().state.BetSet;
    const auto& controls = grid_->layout().controls;
    const bool onSomething = std::any_of(controls.begin(), controls.end(), [&](const layout::Control& control) {
        const bool shown = control.number < 0 || bets.test(static_cast<std::size_t>(control.number));
        return shown && inside(scale.rect(control.place), point);
    });
    if (!onSomething) {
        carryOut(controller_.clickNowhere());
    }
}

// When the input already has the focus, nothing happens, so the caret and a selection the player
// made stay as they are.
void MainWindow::focusInput()
{
    if (GetFocus() != input_) {
        SetFocus(input_);
        SendMessageW(input_, EM_SETSEL, 0, -1);
    }
}

void MainWindow::keepTopmost()
{
    if (controller_.session().sessionStarted() && IsWindow(window_)) {
        SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Before show(), as when main() reports a journal, the box has no owner; later it blocks the main
// window while it is open.
void MainWindow::showWarning(std::string_view message) const
{
    const HWND owner = IsWindow(window_) && IsWindowVisible(window_) ? window_ : nullptr;
    MessageBoxW(owner, toWide(message).c_str(), applicationTitle().c_str(), MB_OK | MB_ICONWARNING);
}

// Carries out the steps in the order the controller gave them. A dialog or message box in between
// can let other messages through, even one that ends the window, so handles are tested again
// afterwards. Without a port the dialog steps are skipped.
void MainWindow::carryOut(const script::Reply& reply)
{
    using Kind = script::Step::Kind;
    for (const script::Step& step : reply.steps) {
        switch (step.kind) {
        case Kind::Redraw:
            render();
            break;
        case Kind::Focus:
            // Looks for the control in three places: the input, the window's other controls, and
            // last the port. Descriptions are compared by address, so a step must name the very
            // object the control was built from.
            if (step.control == &script::WindowController::input()) {
                focusInput();
            } else if (const auto found =
                           std::find_if(controls_.begin(), controls_.end(),
                                        [&step](const BuiltControl& built) { return built.control == step.control; });
                       found != controls_.end()) {
                SetFocus(found->window);
            } else if (port_ != nullptr) {
                port_->carryOut(step);
            }
            break;
        case Kind::SelectInput:
            SendMessageW(input_, EM_SETSEL, 0, -1);
            break;
        case Kind::UndoTyping:
            // An edit control can undo its own undo. Emptying the buffer afterwards prevents that,
            // and EM_CANUNDO then reports to the next Ctrl+Z that no typing is left to take back.
            SendMessageW(input_, EM_UNDO, 0, 0);
            SendMessageW(input_, EM_EMPTYUNDOBUFFER, 0, 0);
            break;
        case Kind::ShowError:
        case Kind::OpenDialog:
        case Kind::ShowFields:
        case Kind::CloseDialog:
            if (port_ != nullptr) {
                port_->carryOut(step);
            }
            break;
        case Kind::Started:
            started();
            break;
        case Kind::JournalFailed:
        case Kind::ResumeRefused:
            showWarning(step.text);
            break;
        case Kind::Close:
            // WM_DESTROY is handled within this call and posts the quit message. The object lives
            // on with a dead handle.
            DestroyWindow(window_);
            break;
        case Kind::PassKey: // carried out by takeMessage, which has the key
        case Kind::Refuse:
            break;
        }
    }
    // One waiting message is enough for several redraws: three replies before the loop comes round
    // lead to one PaintedMessage. If posting fails, the flag stays false and the next redraw tries
    // again.
    if (reply.has(Kind::Redraw) && !paintedPosted_ && IsWindow(window_)) {
        paintedPosted_ = PostMessageW(window_, PaintedMessage, 0, 0) != FALSE;
    }
}

void MainWindow::waitWhileOpen(Dialog dialog)
{
    if (port_ != nullptr) {
        port_->waitWhileOpen(dialog);
    }
}

void MainWindow::started()
{
    if (!IsWindow(window_)) {
        return;
    }
    keepTopmost();
    std::wstring date(80, L'\0');
    const int length =
        GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date.data(), 80, nullptr);
    // The returned length includes the closing null: a date of ten characters gives 11 and is cut
    // to 10. A failure gives 0 and leaves the text empty.
    date.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    SetWindowTextW(date_, date.c_str());
    setAccessibleName(date_, layout::withName(layout::MainWindow.date.accessibleName, toUtf8(date)));
    placeControl({&layout::MainWindow.date, date_}, *fonts_);
}

// Null stands for anything that is not in controls_, such as the main window itself or a panel. A
// null handle is refused explicitly, since GetFocus can return one.
const layout::Control* MainWindow::controlOf(HWND window) const
{
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [window](const BuiltControl& built) { return built.window == window; });
    return window != nullptr && found != controls_.end() ? found->control : nullptr;
}

HWND MainWindow::control(std::string_view name) const
{
    for (const BuiltControl& built : controls_) {
        if (built.control->name == name) {
            return built.window;
        }
    }
    return nullptr;
}

// True means that the message is finished and the caller must neither translate nor dispatch it.
// Messages for other windows, such as the dialogs, are left to the caller.
bool MainWindow::takeMessage(MSG& message)
{
    if (!IsWindow(window_) || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
        return false;
    }
    // The high bit says that the key was down when this message was generated. Alt must be up,
    // because AltGr arrives as Ctrl and Alt together.
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (message.message == WM_KEYDOWN && message.wParam == 'Z' && control && (GetKeyState(VK_MENU) & 0x8000) == 0) {
        // Since the key is not translated, no WM_CHAR follows, and the edit control does not carry
        // out an undo of its own as well.
        carryOut(controller_.undo(controlOf(message.hwnd), SendMessageW(input_, EM_CANUNDO, 0, 0) != 0));
        return true;
    }
    if (message.message == WM_CHAR) {
        const script::Reply reply = controller_.key(controlOf(message.hwnd), static_cast<char32_t>(message.wParam));
        if (reply.has(script::Step::Kind::PassKey)) {
            // The steps come before the character, so that a change of focus or selection is in
            // place when the input receives it. A selected text is then replaced by what is typed.
            carryOut(reply);
            message.hwnd = input_;
            DispatchMessageW(&message);
            return true;
        }
    }
    // Also works for a window that is no dialog: it moves the focus on Tab and turns Enter into
    // the command IDOK. It dispatches what it processes itself, hence the returned value.
    return IsDialogMessageW(window_, &message) != FALSE;
}

void MainWindow::command(int id, int code)
{
    if (id == IDOK) {
        carryOut(controller_.enter(controlOf(GetFocus())));
        return;
    }
    // Undoes the numbering of buildMenu: 1002 is menuItems_[2]. A blank item's 999 fails here and
    // again at the range of the controls below.
    if (id >= FirstMenuId && static_cast<std::size_t>(id - FirstMenuId) < menuItems_.size()) {
        carryOut(controller_.menu(*menuItems_[static_cast<std::size_t>(id - FirstMenuId)]));
        return;
    }
    if (code == EN_SETFOCUS) {
        // The dialog manager gives a button that Tab reaches the frame of the default button, and takes it away only
        // when Tab moves on. With the focus back in the input by any other way, Enter plays the coup: no button may
        // keep the frame.
        for (const BuiltControl& built : controls_) {
            // Only a button that reports the default frame is changed back, so the others are not
            // redrawn for nothing.
            if (built.control->kind == layout::Kind::Button &&
                (SendMessageW(built.window, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
                SendMessageW(built.window, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            }
        }
        return;
    }
    // Id 103 gives index 3. An id below 100 wraps round to a huge index, and the bankroll's and
    // the date's ids lie beyond the main controls; both are turned away.
    const auto index = static_cast<std::size_t>(id - FirstMainId);
    if (id < FirstMainId || index >= layout::MainWindow.controls.size()) {
        return;
    }
    const layout::Control& control = layout::MainWindow.controls[index];
    HWND window = controls_[index].window;
    // Typing and switching only inform the controller. No steps are carried out, as the control
    // already shows the new value; a button's click does bring steps back.
    if (code == EN_CHANGE && control.kind == layout::Kind::Field) {
        controller_.typed(toUtf8(windowText(window)));
    } else if (code == BN_CLICKED && control.kind == layout::Kind::CheckBox) {
        controller_.switched(control, SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED);
    } else if (code == BN_CLICKED && control.kind == layout::Kind::Button) {
        carryOut(controller_.click(control));
    }
}

// The object is missing once the destructor has cleared the address; the default procedure then
// takes over.
LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* main = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return main == nullptr ? DefWindowProcW(window, message, wParam, lParam) : main->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            // If the focus is already elsewhere, the last control remembered is kept.
            focused_ = IsChild(window_, focus) ? focus : focused_;
            return 0;
        }
        // The session starts when the window first becomes active, and never again. Afterwards the focus goes back
        // to where it was, as in a dialog; the first time into the input, its text selected.
        if (!started_) {
            started_ = true;
            focusInput();
            PostMessageW(window_, StartMessage, 0, 0);
        } else if (IsWindow(focused_) && IsWindowEnabled(focused_)) {
            SetFocus(focused_);
        } else {
            SetFocus(input_);
        }
        // DefWindowProcW would put the focus on the main window itself, so the message must end
        // here.
        return 0;
    case StartMessage:
        carryOut(controller_.activated());
        return 0;
    case PaintedMessage:
        // A posted message comes before the system's WM_PAINT: the repaint is done here, at once.
        paintedPosted_ = false;
        // Without an invalidating flag this paints just what is already marked. The flag was
        // cleared beforehand, so that a redraw among the steps of painted() can post the next
        // message.
        RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        carryOut(controller_.painted());
        return 0;
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        // Reached by a press on the window's own ground; the panels judge presses on theirs.
        carryOut(controller_.clickNowhere());
        return 0;
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(controlColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
    case WM_DPICHANGED: {
        // The suggested rectangle serves only to find the screen. Size and place come from
        // placeAll, so the client keeps the layout's proportions.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST), &monitor);
        placeAll(HIWORD(wParam), monitor.rcWork);
        return 0;
    }
    case WM_DESTROY:
        // Ends the loop in main(), which returns this 0 as the exit code.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace vantora::win32
