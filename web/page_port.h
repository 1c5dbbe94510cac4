// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_port.h"

#include <string_view>

namespace vantora::web {

class PageFront;

// The engine's port in the page. A dialog is a modal layer of the page: the port shows it and waits, without a
// nested event loop, for a press (the module is suspended meanwhile and the page's events go on), runs the press
// through the session and shows the fields again when it failed. The error box waits for its close the same way.
class PagePort : public SessionPort
{
public:
    void attach(PageFront& front) { front_ = &front; }

    DialogButton openDialog(Dialog dialog, Session& session) override;
    void showError(std::string_view message) override;
    void focusInput() override;
    void selectInput() override;

private:
    PageFront* front_ = nullptr;
};

} // namespace vantora::web
