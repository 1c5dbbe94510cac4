// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/input_text.h"

namespace vantora {

void InputText::assignLong(std::string_view text)
{
    long_.assign(text);
    size_ = LongSize;
}

} // namespace vantora
