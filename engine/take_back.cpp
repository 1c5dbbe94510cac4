// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/take_back.h"

#include <algorithm>

namespace vantora {

TakeBack::TakeBack(std::size_t depth) : states_(std::max<std::size_t>(depth, 1)) {}

void TakeBack::keep(const SessionState& state)
{
    // Assigned, not constructed: the slot's strings keep their room from earlier rounds.
    states_[next_] = state;
    next_ = (next_ + 1) % states_.size();
    count_ = std::min(count_ + 1, states_.size());
}

void TakeBack::forgetNewest()
{
    if (count_ == 0) {
        return;
    }
    next_ = (next_ + states_.size() - 1) % states_.size();
    --count_;
}

bool TakeBack::takeBack(Session& session)
{
    if (count_ == 0 || session.ended()) {
        return false;
    }
    forgetNewest();
    session.state = states_[next_];
    return true;
}

} // namespace vantora
