/*
 * Loads a shared library at the first request and finds procedures that the library itself holds.
 */
#include "platform/base/module_code.h"

#include <dlfcn.h>

namespace os2::host {
namespace {

/// The host also finds names in the libraries that a library uses.
bool belongsTo(void* library, void* address)
{
    void* own = nullptr;
    void* holder = nullptr;
    Dl_info unused;
    // Both calls yield a link map, so equal pointers mean the same library.
    return dlinfo(library, RTLD_DI_LINKMAP, &own) == 0 && dladdr1(address, &unused, &holder, RTLD_DL_LINKMAP) &&
           holder == own;
}

} // namespace

ModuleCode::~ModuleCode()
{
    if (m_library)
        dlclose(m_library);
}

APIRET ModuleCode::findProcedure(PCSZ name, PFN& address)
{
    // A failed load is not tried again, so later calls report the same error.
    std::call_once(m_loaded, [&] { m_library = dlopen(m_hostPath.c_str(), RTLD_NOW | RTLD_LOCAL); });
    if (!m_library)
        return ERROR_BAD_EXE_FORMAT;
    void* const found = dlsym(m_library, name);
    if (!found || !belongsTo(m_library, found))
        return ERROR_PROC_NOT_FOUND;
    address = reinterpret_cast<PFN>(found);
    return NO_ERROR;
}

} // namespace os2::host
