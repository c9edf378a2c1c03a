#include "rtl/helpers/system/dbg_memory.h"

#include <os2/memory.h>
#include <os2/system.h>

namespace dbg {
namespace {

bool isReadable(std::uintptr_t address)
{
    constexpr ULONG Readable = PAG_READ | PAG_COMMIT;
    ULONG attributes = 0;
    return DosQueryMem(address, &attributes) == NO_ERROR && (attributes & Readable) == Readable;
}

} // namespace

// What is read need not be an object of the program.
[[gnu::no_sanitize_address]] bool peek(std::uintptr_t address, void* copy, std::size_t size)
{
    if (!isReadable(address) || !isReadable(address + size - 1))
        return false;
    for (std::size_t i = 0; i < size; ++i)
        static_cast<BYTE*>(copy)[i] = *reinterpret_cast<const volatile BYTE*>(address + i);
    return true;
}

void clickForFrame()
{
    constexpr ULONG Hertz = 2000;
    constexpr ULONG Milliseconds = 10;
    DosBeep(Hertz, Milliseconds);
}

} // namespace dbg
