#include "rtl/helpers/system/dosh.h"

#include <os2/datetime.h>
#include <os2/files.h>
#include <os2/format.h>

HFILE doshOpenLogFile(PCSZ name)
{
    HFILE file;
    if (DosOpen(os2::format("%c:\\%s", doshQueryBootDrive(), name).c_str(), &file,
                OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE) != NO_ERROR)
        return NULLHANDLE;
    std::uint64_t end;
    DosSetFilePtr(file, 0, FILE_END, &end);
    return file;
}

APIRET doshWriteLogLine(HFILE file, PCSZ text)
{
    DATETIME now;
    DosGetDateTime(&now);
    const std::string line = os2::format("Time: %02d:%02d:%02d %s", now.hours, now.minutes, now.seconds, text);
    return DosWrite(file, line.data(), static_cast<ULONG>(line.size()), nullptr);
}
