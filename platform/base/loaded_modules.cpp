/*
 * Tells which loaded module holds an address and which file a module handle stands for. Both calls
 * walk the dynamic linker's list through findModule, which gives the program a fixed handle and a
 * library the one that LibraryHandles keeps for its file name. The walk ends at the first match,
 * and the visitor has stored the result by then.
 */
#include <os2/modules.h>

#include "platform/base/handle_table.h"

#include <os2/codepages.h>
#include <os2/paths.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <utility>

#include <link.h>

namespace {

/// Gives each library a handle for good. Its place in the order of loading changes when an earlier one is unloaded.
class LibraryHandles {
public:
    HMODULE of(std::string_view file)
    {
        const std::lock_guard lock(m_mutex);
        auto known = std::ranges::find(m_files, file);
        if (known == m_files.end())
            known = m_files.emplace(known, file);
        // Names are only appended, so a position never changes: the first library noted gets
        // ProgramModule + 1, the next ProgramModule + 2, and one loaded again under the same name
        // gets its old handle.
        return os2::ProgramModule + 1 + static_cast<HMODULE>(known - m_files.begin());
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_files;
};

/// Calls visit(handle, module) in the order of loading, the program first, until it returns true.
template <class Visit>
bool findModule(Visit visit)
{
    struct Search {
        Visit& visit;
        LibraryHandles& handles = os2::host::processWide<LibraryHandles>();
        bool first = true;
    } search{visit};
    // The linker takes a plain function pointer, so the visitor and its state travel through the
    // data pointer.
    return dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void* data) -> int {
            auto& search = *static_cast<Search*>(data);
            const bool isProgram = std::exchange(search.first, false);
            return search.visit(isProgram ? os2::ProgramModule : search.handles.of(module->dlpi_name), *module);
        },
        &search);
}

std::string shortName(HMODULE handle, const dl_phdr_info& module)
{
    const std::string path =
        handle == os2::ProgramModule ? os2::programPath() : os2::CodePage::system().fromUtf8Lossy(module.dlpi_name);
    // Without a separator npos + 1 wraps to 0 and the whole path stays. The name then ends at its
    // first dot, so "/usr/lib/libm.so.6" gives "LIBM".
    const std::string file = path.substr(path.find_last_of("/\\") + 1);
    return os2::upperCase(file.substr(0, file.find('.')));
}

} // namespace

APIRET DosQueryModFromEIP(std::uintptr_t address, MODULEADDRESS* place)
{
    const bool found = findModule([&](HMODULE handle, const dl_phdr_info& module) {
        ULONG object = 0;
        for (const auto& segment : std::span(module.dlpi_phdr, module.dlpi_phnum)) {
            if (segment.p_type != PT_LOAD)
                continue;
            // The subtraction is unsigned, so an address below the segment wraps to a huge offset
            // and fails the same test as one beyond the end.
            if (const auto offset = address - (module.dlpi_addr + segment.p_vaddr); offset < segment.p_memsz) {
                *place = {handle, shortName(handle, module), object, static_cast<ULONG>(offset)};
                return true;
            }
            // Only loadable segments count, from 0.
            ++object;
        }
        return false;
    });
    return found ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

APIRET DosQueryModuleName(HMODULE module, std::string* path)
{
    if (module == os2::ProgramModule) {
        *path = os2::programPath();
        return NO_ERROR;
    }
    std::filesystem::path file;
    const bool found = findModule([&](HMODULE handle, const dl_phdr_info& candidate) {
        // Each visit overwrites this, and the walk stops at the match, so the matching name is
        // what remains.
        file = candidate.dlpi_name;
        return handle == module;
    });
    if (!found)
        return ERROR_INVALID_HANDLE;

    // The host has a module of its own that no file holds.
    std::error_code missing;
    file = std::filesystem::canonical(file, missing);
    return missing ? ERROR_FILE_NOT_FOUND : os2::drivePath(file.native(), *path);
}
