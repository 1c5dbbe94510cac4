// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace vantora {

// The states before the latest commands of a session, so that they can be taken back one after another, newest
// first. It keeps at most `depth` of them in slots allocated once; a state is copied into its slot around a
// command, never inside the spin cycle. A command that ended the program cannot be taken back.
class TakeBack
{
public:
    static constexpr std::size_t DefaultDepth = 20;

    explicit TakeBack(std::size_t depth = DefaultDepth);

    // Runs a command of the session, keeping the state it found unless `keeping` is false. The command is called
    // in one place, so that it is compiled into the run either way.
    template <typename Command>
    void run(Session& session, Command&& command, bool keeping = true)
    {
        if (keeping) {
            keep(session.state);
        }
        std::forward<Command>(command)();
        if (keeping && session.ended()) {
            forgetNewest();
        }
    }

    // Keeps a state before a command; the oldest kept one goes when the ring is full.
    void keep(const SessionState& state);
    // Forgets the newest kept state without restoring it.
    void forgetNewest();
    // Forgets every kept state, as a new session starts; the slots stay for the next ones.
    void forgetAll() { count_ = 0; }
    // Restores the state before the newest command still kept. Returns false, changing nothing, when none is kept
    // or the session has ended.
    bool takeBack(Session& session);

    std::size_t depth() const { return states_.size(); }
    std::size_t size() const { return count_; }

private:
    std::vector<SessionState> states_;
    std::size_t next_ = 0; // the slot the next state goes to
    std::size_t count_ = 0;
};

} // namespace vantora
