#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"

#include <os2/error_texts.h>
#include <os2/keyboard.h>
#include <os2/memory.h>
#include <os2/system.h>

#include <utility>

CHAR doshGetChar()
{
    CHAR character;
    return KbdCharIn(&character) == NO_ERROR ? character : '\0';
}

BOOL doshIsShiftDown()
{
    USHORT state;
    return KbdQueryShiftState(&state) == NO_ERROR && (state & (KBDSTF_RIGHTSHIFT | KBDSTF_LEFTSHIFT));
}

BOOL doshIsWarp4()
{
    constexpr std::pair<ULONG, ULONG> Warp4{20, 40};
    static const bool result =
        std::pair(DosQuerySysInfo(QSV_VERSION_MAJOR), DosQuerySysInfo(QSV_VERSION_MINOR)) >= Warp4;
    return result;
}

CHAR doshQueryBootDrive()
{
    return os2::driveLetter(DosQuerySysInfo(QSV_BOOT_DRIVE));
}

PSZ doshQuerySysErrorMsg(APIRET error)
{
    constexpr std::string_view LineEnd = "\r\n";
    std::string text;
    DosGetMessage(error, os2::SystemMessageFile, text);
    return text.size() > LineEnd.size() ? heap::copy(text.substr(0, text.size() - LineEnd.size())) : nullptr;
}

PVOID doshAllocSharedMem(ULONG size, PCSZ name)
{
    PVOID memory;
    return DosAllocSharedMem(&memory, name, size) == NO_ERROR ? memory : nullptr;
}

PVOID doshGetSharedMem(PCSZ name)
{
    PVOID memory;
    return DosGetNamedSharedMem(&memory, name) == NO_ERROR ? memory : nullptr;
}
