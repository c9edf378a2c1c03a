#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/dosh.h"

#include <os2/files.h>
#include <os2/format.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

/// Cutting a large size off could make a file look empty.
ULONG sizeOf(const FILESTATUS& status)
{
    return static_cast<ULONG>(std::min<std::uint64_t>(status.size, std::numeric_limits<ULONG>::max()));
}

std::string freeBackupName(PCSZ file)
{
    PCSZ extension = doshGetExtension(file);
    const std::string stem = extension ? std::string(file, extension - 1) : file;
    for (ULONG number = 1;; ++number)
        if (auto name = stem + os2::format(".%03u", number); doshQueryPathSize(name.c_str()) == 0)
            return name;
}

APIRET backUp(PCSZ file, PSZ backup)
{
    *backup = '\0';
    const std::string name = freeBackupName(file);
    if (name.size() >= CCHMAXPATH)
        return ERROR_FILENAME_EXCED_RANGE;
    std::strcpy(backup, name.c_str());

    FILESTATUS status;
    if (const APIRET error = DosQueryPathInfo(file, &status))
        return error == ERROR_FILE_NOT_FOUND ? NO_ERROR : error;
    return DosCopy(file, backup, DCPY_EXISTING);
}

} // namespace

ULONG doshQueryHandleSize(HFILE file)
{
    FILESTATUS status;
    return DosQueryFileInfo(file, &status) == NO_ERROR ? sizeOf(status) : 0;
}

ULONG doshQueryPathSize(PCSZ path)
{
    FILESTATUS status;
    return path && DosQueryPathInfo(path, &status) == NO_ERROR ? sizeOf(status) : 0;
}

APIRET doshQueryPathAttr(PCSZ path, ULONG* attributes)
{
    if (!path || !attributes)
        return ERROR_INVALID_PARAMETER;
    FILESTATUS status;
    const APIRET error = DosQueryPathInfo(path, &status);
    if (error == NO_ERROR)
        *attributes = status.attributes;
    return error;
}

APIRET doshSetPathAttr(PCSZ path, ULONG attributes)
{
    FILESTATUS status;
    if (const APIRET error = path ? DosQueryPathInfo(path, &status) : ERROR_INVALID_PARAMETER)
        return error;
    status.attributes = attributes;
    return DosSetPathInfo(path, &status);
}

APIRET doshReadTextFile(PCSZ file, PSZ* content)
{
    if (!file || !content)
        return ERROR_INVALID_PARAMETER;
    *content = nullptr;
    os2::File input;
    if (const APIRET error = input.open(file, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE))
        return error;

    const ULONG size = doshQueryHandleSize(input.handle());
    if (size < input.size() || !(*content = static_cast<PSZ>(std::malloc(std::size_t{size} + 1))))
        return ERROR_NOT_ENOUGH_MEMORY;
    ULONG done = 0;
    const APIRET error = DosRead(input.handle(), *content, size, &done);
    (*content)[done] = '\0';
    return error;
}

APIRET doshWriteTextFile(PCSZ file, PCSZ content, ULONG* written, PSZ backup)
{
    APIRET error = file && content ? NO_ERROR : ERROR_INVALID_PARAMETER;
    if (error == NO_ERROR && backup)
        error = backUp(file, backup);
    if (error == NO_ERROR)
        error = os2::replaceFile(file, content, os2::Durability::Synced);
    if (written)
        *written = error == NO_ERROR ? static_cast<ULONG>(std::strlen(content)) : 0;
    return error;
}

PSZ doshMakeBackupName(PCSZ file)
{
    return file ? heap::copy(freeBackupName(file)) : nullptr;
}
