#include <os2/modules.h>

#include <os2/codepages.h>
#include <os2/paths.h>

#include <filesystem>
#include <span>

#include <link.h>

namespace {

/// Calls visit(handle, module) in the order of loading, the program first, until it returns true.
template <class Visit>
bool findModule(Visit visit)
{
    struct Search {
        Visit& visit;
        HMODULE next = os2::ProgramModule;
    } search{visit};
    return dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void* data) -> int {
            auto& search = *static_cast<Search*>(data);
            return search.visit(search.next++, *module);
        },
        &search);
}

std::string shortName(HMODULE handle, const dl_phdr_info& module)
{
    const std::string path =
        handle == os2::ProgramModule ? os2::programPath() : os2::CodePage::system().fromUtf8Lossy(module.dlpi_name);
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
            if (const auto offset = address - (module.dlpi_addr + segment.p_vaddr); offset < segment.p_memsz) {
                *place = {handle, shortName(handle, module), object, static_cast<ULONG>(offset)};
                return true;
            }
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
