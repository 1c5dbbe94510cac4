// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"
#include "script/session_journal.h"
#include "script/session_runner.h"
#include "web/page_port.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantora::web {

// The page's session: the engine, the runner and the journal, run from what the player did in the page, the
// counterpart of the windows' main window. Its journals lie in the module's file system, which the page's storage
// fills before the start and keeps after every command; what it shows it hands to the page through the port.
class PageFront
{
public:
    // The folder of the journals in the module's file system.
    static constexpr std::string_view Folder = "/sessions";
    // The caption of the message boxes, as the program file's name gives it in the windows.
    static constexpr std::string_view ApplicationTitle = "vantora";
    // The page's own controls, which a window does without: the take-back that a touch screen has no Ctrl+Z for,
    // and the file commands of the menu "Datei", which save the journal as a file or bring one in to resume.
    static constexpr std::string_view TakeBackCaption = "Zurücknehmen";
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> FileCommands{{
        {"exportJournal", "Sitzung speichern"},
        {"importJournal", "Sitzung öffnen"},
    }};

    PageFront();

    // The start: resumes the journal named, as --resume FILE does (a refusal is shown, then a new session starts),
    // or else starts a new one; runs the session start and the command whose dialog waited. May wait for the page's
    // dialogs.
    void start(const std::string& named);
    // A command of the main window, with the text the input held and the switches the check boxes showed.
    void run(const script::Command& command, std::string_view typed, const GameSwitches& games);
    // Ctrl+Z or the take-back control. False when nothing was taken back.
    bool takeBack();

    // The journal written to, empty without one.
    std::string journalPath() const;
    bool ended() const { return session_.ended(); }

    // For the port.
    std::optional<DialogButton> givenBefore(Dialog dialog) { return runner_.givenBefore(dialog); }
    void dialogOpens();
    void notePress(Dialog dialog, const DialogFields& fields, DialogButton button)
    {
        runner_.notePress(dialog, fields, button);
    }
    // Hands the state to the page to show.
    void render() const;

private:
    void writeJournal();

    PagePort port_;
    Session session_;
    script::SessionRunner runner_;
    script::SessionJournal journal_;
    bool journalOpen_ = false;
};

} // namespace vantora::web
