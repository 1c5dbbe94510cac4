// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/page_port.h"

#include "engine/session.h"
#include "web/page_front.h"

#include <cstddef>
#include <emscripten/val.h>
#include <string>

namespace vantora::web {

namespace {

using emscripten::val;

// The page's half of the port: the object `page` of the module, which the page's script sets before the start.
val page()
{
    return val::module_property("page");
}

val fieldTexts(Dialog dialog, const DialogFields& fields)
{
    val texts = val::array();
    for (const DialogField field : fieldsOf(dialog)) {
        texts.call<void>("push", fields.*field);
    }
    return texts;
}

} // namespace

DialogButton PagePort::openDialog(Dialog dialog, Session& session)
{
    // Answered already before the page was closed: given again as it was, and in the journal already.
    if (const auto button = front_->givenBefore(dialog)) {
        return *button;
    }
    front_->dialogOpens();
    // The main window shows how far the running command has come while the dialog waits.
    front_->render();
    const int index = static_cast<int>(dialog);
    page().call<void>("showDialog", index, fieldTexts(dialog, session.state.Fields));
    for (;;) {
        const val press = page().call<val>("nextPress", index).await();
        const auto button = static_cast<DialogButton>(press["button"].as<int>());
        const val texts = press["fields"];
        for (std::size_t i = 0; i < fieldsOf(dialog).size(); ++i) {
            session.typeField(dialog, i, texts[i].as<std::string>());
        }
        front_->notePress(dialog, session.state.Fields, button);
        if (session.press(dialog, button)) {
            page().call<void>("closeDialog", index);
            return button;
        }
        page().call<void>("showFields", index, fieldTexts(dialog, session.state.Fields));
    }
}

void PagePort::showError(std::string_view message)
{
    // What ran before the failure stays done, and the main window shows it while the message waits.
    front_->render();
    page().call<val>("showError", std::string(message)).await();
}

void PagePort::focusInput()
{
    page().call<void>("focusInput");
}

void PagePort::selectInput()
{
    page().call<void>("selectInput");
}

} // namespace vantora::web
