// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/accessible_name.h"

#include "win32/text.h"

#include <initguid.h>
#include <oleacc.h>

namespace vantora::win32 {

namespace {

// The first call makes the services and later calls reuse the result, even a null one: a failed
// attempt is not repeated.
IAccPropServices* services()
{
    // Made once, for the user interface thread, and kept until the program ends.
    static IAccPropServices* const made = [] {
        // COM has to be started on this thread before the object can be created.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        void* found = nullptr;
        if (FAILED(
                CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices, &found))) {
            found = nullptr;
        }
        return static_cast<IAccPropServices*>(found);
    }();
    return made;
}

} // namespace

void setAccessibleName(HWND control, std::string_view name)
{
    // A control without a window or a system without the services leaves the name unset, silently.
    if (IAccPropServices* accessibility = services(); accessibility != nullptr && control != nullptr) {
        accessibility->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, toWide(name).c_str());
    }
}

} // namespace vantora::win32
