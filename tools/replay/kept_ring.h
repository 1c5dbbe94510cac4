// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vantora::replay {

// What a report gathered, kept where the runner keeps a state, so that an :undo gives it back with the state: the
// last of at most `depth` values.
template <typename T>
class KeptRing
{
public:
    void keep(std::size_t depth, const T& value)
    {
        values_.resize(depth);
        values_[next_] = value;
        next_ = (next_ + 1) % depth;
        count_ = std::min(count_ + 1, depth);
    }

    // Takes the newest value kept into `value`; false, leaving it as it is, when none is left.
    bool takeBack(T& value)
    {
        if (count_ == 0) {
            return false;
        }
        next_ = (next_ + values_.size() - 1) % values_.size();
        --count_;
        value = values_[next_];
        return true;
    }

    // Nothing before this is given back.
    void clear() { count_ = 0; }

private:
    std::vector<T> values_; // a ring, the newest before next_
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

} // namespace vantora::replay
