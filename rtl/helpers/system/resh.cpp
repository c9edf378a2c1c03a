// The launcher links this file on its own, so it uses nothing else of the library.

#include "rtl/helpers/system/resh.h"

#include <os2/files.h>
#include <os2/resources.h>

#include <algorithm>
#include <limits>

namespace {

/// A resource may be a whole archive, which should not be in memory all at once.
constexpr std::size_t PieceSize = 1 << 20;

APIRET writeResource(HMODULE module, ULONG type, ULONG id, PCSZ file)
{
    std::string_view resource;
    if (const APIRET error = DosGetResource(module, type, id, &resource))
        return error;
    os2::FileReplacement output;
    APIRET error = output.begin(file);
    for (std::size_t start = 0; error == NO_ERROR && start < resource.size(); start += PieceSize) {
        const auto piece = resource.substr(start, PieceSize);
        error = output.write(piece);
        DosFreeResource(piece);
    }
    return error == NO_ERROR ? output.commit() : error;
}

} // namespace

APIRET reshWriteResourceToFile(HMODULE module, ULONG type, ULONG id, PCSZ file, ULONG* written)
{
    std::uint64_t size = 0;
    APIRET error = file ? DosQueryResourceSize(module, type, id, &size) : ERROR_INVALID_PARAMETER;
    if (error == NO_ERROR)
        error = writeResource(module, type, id, file);
    if (written)
        *written = error == NO_ERROR ? std::min<std::uint64_t>(size, std::numeric_limits<ULONG>::max()) : 0;
    return error;
}
