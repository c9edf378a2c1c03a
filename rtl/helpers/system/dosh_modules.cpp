#include "rtl/helpers/system/dosh_modules.h"

#include "rtl/helpers/heap.h"
#include "rtl/helpers/system/file_part.h"

#include <os2/bytes.h>
#include <os2/files.h>

#include <algorithm>
#include <span>
#include <utility>

using os2::ByteReader;

namespace {

/// The values of a header's target-system byte.
enum Target : BYTE { Os2 = 1, Windows = 2, Dos4 = 3, Windows386 = 4 };

constexpr std::size_t SignatureSize = 2;
constexpr std::size_t LongestNameEntry = 256;

void setTarget(DOSHEXEINFO& info, BYTE target)
{
    constexpr std::pair<BYTE, ULONG> Systems[] = {{Os2, DOSHEXE_SYSTEM_OS2},
                                                  {Windows, DOSHEXE_SYSTEM_WINDOWS},
                                                  {Dos4, DOSHEXE_SYSTEM_DOS4},
                                                  {Windows386, DOSHEXE_SYSTEM_WINDOWS386}};
    for (const auto& [value, system] : Systems)
        if (value == target)
            info.targetSystem = system;
    info.is32Bit = target == Windows386 || (target == Os2 && info.format == DOSHEXE_FORMAT_LX);
}

/// Keeps as much of a header as there is; the rest is zero.
template <class Header>
APIRET keepHeader(std::string_view bytes, Header*& header, ULONG& size)
{
    if (!(header = static_cast<Header*>(std::calloc(1, sizeof(Header)))))
        return ERROR_NOT_ENOUGH_MEMORY;
    size = static_cast<ULONG>(bytes.copy(reinterpret_cast<char*>(header), sizeof(Header)));
    return NO_ERROR;
}

template <class Header>
APIRET keepNewHeader(DOSHEXEINFO& info, ULONG format, std::string_view bytes, Header*& header, ULONG& size)
{
    if (const APIRET error = keepHeader(bytes, header, size))
        return error;
    info.format = format;
    // The signature tells the format, but a header that the file cuts short tells no system.
    if (size == sizeof(Header))
        setTarget(info, header->targetSystem);
    return NO_ERROR;
}

/// 0 when the header lacks it.
template <class Header>
ULONG nameTableOffsetIn(const Header* header, ULONG size)
{
    constexpr std::size_t End = offsetof(Header, nonResidentNames) + sizeof(Header::nonResidentNames);
    return header && size >= End ? header->nonResidentNames : 0;
}

APIRET readNewHeader(DOSHEXEINFO& info, ULONG offset)
{
    std::string bytes;
    if (const APIRET error = readFilePart(info.file, offset, sizeof(exe::LxHeader), bytes))
        return error;
    const std::string signature = bytes.substr(0, SignatureSize);
    if (signature == exe::NeSignature)
        return keepNewHeader(info, DOSHEXE_FORMAT_NE, bytes, info.neHeader, info.neHeaderSize);
    if (signature == exe::LxSignature || signature == exe::LeSignature)
        return keepNewHeader(info, DOSHEXE_FORMAT_LX, bytes, info.lxHeader, info.lxHeaderSize);
    if (signature != exe::PeSignature)
        return ERROR_INVALID_EXE_SIGNATURE;
    info.format = DOSHEXE_FORMAT_PE;
    info.targetSystem = DOSHEXE_SYSTEM_WIN32;
    info.is32Bit = TRUE;
    return NO_ERROR;
}

APIRET readHeaders(DOSHEXEINFO& info)
{
    std::string bytes;
    if (const APIRET error = readFilePart(info.file, 0, exe::FullDosHeaderSize, bytes))
        return error;
    // A DOS program may be shorter than the whole header.
    if (!bytes.starts_with(exe::DosSignature) || bytes.size() < offsetof(exe::DosHeader, reserved))
        return ERROR_INVALID_EXE_SIGNATURE;
    if (const APIRET error = keepHeader(bytes, info.dosHeader, info.dosHeaderSize))
        return error;
    if (info.dosHeader->relocationTable < exe::FullDosHeaderSize) {
        info.format = DOSHEXE_FORMAT_DOS;
        info.targetSystem = DOSHEXE_SYSTEM_DOS;
        return NO_ERROR;
    }
    ByteReader header(bytes);
    const auto offset = header.seek(exe::NewHeaderOffsetAt).read<ULONG>();
    return header.ok() ? readNewHeader(info, offset) : ERROR_INVALID_EXE_SIGNATURE;
}

void freeTexts(DOSHEXEINFO& info)
{
    for (PSZ* text : {&info.description, &info.vendor, &info.version, &info.text})
        std::free(std::exchange(*text, nullptr));
}

/// False when there is no memory.
bool keepDescription(DOSHEXEINFO& info, std::string_view description)
{
    constexpr std::string_view Opening = "@#";
    constexpr std::string_view Closing = "#@";
    if (!(info.description = heap::copy(description)))
        return false;
    const auto opening = description.find(Opening);
    if (opening == description.npos)
        return true;
    const std::string_view level = description.substr(opening + Opening.size());
    const auto colon = level.find(':');
    const auto closing = level.find(Closing);
    if (closing == level.npos || colon > closing)
        return true;

    info.vendor = heap::copy(level.substr(0, colon));
    info.version = heap::copy(level.substr(colon + 1, closing - colon - 1));
    info.text =
        heap::copy(level.substr(std::min(level.find_first_not_of(' ', closing + Closing.size()), level.size())));
    return info.vendor && info.version && info.text;
}

/// 0 when there is none.
ULONG nameTableOffset(const DOSHEXEINFO& info)
{
    if (info.format == DOSHEXE_FORMAT_LX)
        return nameTableOffsetIn(info.lxHeader, info.lxHeaderSize);
    return nameTableOffsetIn(info.neHeader, info.neHeaderSize);
}

} // namespace

APIRET doshLoadProcTable(PCSZ moduleName, HMODULE* module, const DOSHPROCENTRY* table, ULONG count)
{
    if (!moduleName || !module || (!table && count > 0))
        return ERROR_INVALID_PARAMETER;
    *module = NULLHANDLE;
    CHAR failed[CCHMAXPATH];
    if (const APIRET error = DosLoadModule(failed, sizeof failed, moduleName, module))
        return error;

    for (ULONG index = 0; index < count; ++index)
        if (const APIRET error = DosQueryProcAddr(*module, table[index].name, table[index].address)) {
            for (const auto& found : std::span(table, index))
                *found.address = nullptr;
            DosFreeModule(std::exchange(*module, NULLHANDLE));
            return error;
        }
    return NO_ERROR;
}

APIRET doshOpenExeInfo(PCSZ file, DOSHEXEINFO** info)
{
    if (!file || !info)
        return ERROR_INVALID_PARAMETER;
    *info = nullptr;
    std::unique_ptr<DOSHEXEINFO, decltype(&doshCloseExeInfo)> opened(new (std::nothrow) DOSHEXEINFO{},
                                                                     doshCloseExeInfo);
    if (!opened)
        return ERROR_NOT_ENOUGH_MEMORY;
    APIRET error = DosOpen(file, &opened->file, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE);
    if (error == NO_ERROR)
        error = readHeaders(*opened);
    if (error == NO_ERROR)
        *info = opened.release();
    return error;
}

APIRET doshCloseExeInfo(DOSHEXEINFO* info)
{
    if (!info)
        return ERROR_INVALID_PARAMETER;
    std::free(info->dosHeader);
    std::free(info->neHeader);
    std::free(info->lxHeader);
    freeTexts(*info);
    if (info->file != NULLHANDLE)
        DosClose(info->file);
    delete info;
    return NO_ERROR;
}

APIRET doshReadBldLevel(DOSHEXEINFO* info)
{
    if (!info)
        return ERROR_INVALID_PARAMETER;
    if (info->format != DOSHEXE_FORMAT_LX && info->format != DOSHEXE_FORMAT_NE)
        return ERROR_INVALID_EXE_SIGNATURE;
    const ULONG offset = nameTableOffset(*info);
    if (offset == 0)
        return ERROR_INVALID_DATA;

    std::string bytes;
    if (const APIRET error = readFilePart(info->file, offset, LongestNameEntry, bytes))
        return error;
    ByteReader table(bytes);
    const std::string_view description = table.bytes(table.read<BYTE>());
    if (description.empty())
        return ERROR_INVALID_DATA;
    freeTexts(*info);
    return keepDescription(*info, description.substr(0, description.find('\0'))) ? NO_ERROR : ERROR_NOT_ENOUGH_MEMORY;
}
