// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace vantora::testing {

// Names each row of a parameterised test after its `name`: INSTANTIATE_TEST_SUITE_P(, Suite, Values, CaseName{}).
struct CaseName
{
    template <typename ParamInfo>
    std::string operator()(const ParamInfo& info) const
    {
        return std::string(info.param.name);
    }
};

} // namespace vantora::testing
