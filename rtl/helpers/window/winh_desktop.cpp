/*
 * Queries and registers the desktop's object classes and restarts the desktop. Both the class list
 * and the profile names are fetched in two calls, the first for the sizes and the second for the
 * data.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/window/winh.h"

#include <os2/modules.h>

#include <cstring>

OBJCLASS* winhQueryWPSClassList()
{
    ULONG size = 0;
    if (!WinEnumObjectClasses(nullptr, &size) || size == 0)
        return nullptr;
    heap::Block<OBJCLASS> list(static_cast<OBJCLASS*>(std::malloc(size)));
    // The block frees itself if the second call fails; release() hands it to the caller otherwise.
    return list && WinEnumObjectClasses(list.get(), &size) ? list.release() : nullptr;
}

// The entry found lies inside the list and lasts only as long as that does. Names are compared
// with case, and a null list or name finds nothing.
const OBJCLASS* winhQueryWPSClass(const OBJCLASS* list, PCSZ className)
{
    for (const OBJCLASS* entry = list; entry && className; entry = entry->pNext)
        if (std::strcmp(entry->pszClassName, className) == 0)
            return entry;
    return nullptr;
}

BOOL winhCheckClassRegistered(PCSZ className)
{
    const heap::Block<OBJCLASS> list(winhQueryWPSClassList());
    return winhQueryWPSClass(list.get(), className) != nullptr;
}

APIRET winhRegisterClass(PCSZ className, PCSZ module, PSZ failed, ULONG failedSize)
{
    if (WinRegisterObjectClass(className, module))
        return NO_ERROR;
    // The desktop gives no reason, but the loader does.
    HMODULE loaded = NULLHANDLE;
    if (const APIRET error = DosLoadModule(failed, failedSize, module, &loaded))
        return error;
    // The module was loaded only to learn the error, so it is let go at once.
    DosFreeModule(loaded);
    return ERROR_OPEN_FAILED;
}

ULONG winhResetWPS(HAB)
{
    PRFPROFILE names{};
    if (!PrfQueryProfile(&names))
        return WINH_RESET_NO_SIZES;
    // The buffer is both entered into `names` for the next query and owned by the block, which
    // frees it after the reset.
    const heap::Block<CHAR> user(names.pszUserName = static_cast<PSZ>(std::malloc(names.cchUserName)));
    const heap::Block<CHAR> system(names.pszSysName = static_cast<PSZ>(std::malloc(names.cchSysName)));
    if (!user || !system)
        return WINH_RESET_NO_MEMORY;
    if (!PrfQueryProfile(&names))
        return WINH_RESET_NO_NAMES;
    return PrfReset(&names) ? WINH_RESET_DONE : WINH_RESET_FAILED;
}
