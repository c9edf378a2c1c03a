/*
 * Keeps the loaded modules of a process and serves their procedures, resources and strings. One
 * process-wide registry, guarded by its mutex, maps handles to modules, with the program itself
 * entered from the start. Loading maps the file and indexes its resources before the module gets a
 * handle. Resource data is handed out as views into that mapping, so it must not be used after the
 * module is freed.
 */
#include "platform/base/handle_table.h"
#include "platform/base/host.h"
#include "platform/base/module_code.h"
#include "platform/base/resource_format.h"
#include "platform/base/search_path.h"

#include <os2/modules.h>
#include <os2/resources.h>

#include <algorithm>
#include <map>

using namespace os2::host;

namespace {

struct Module {
    APIRET open(const std::string& hostPath)
    {
        const APIRET result = file.open(hostPath);
        // Damaged resources do not fail the open; DosGetResource reports them later as
        // ERROR_BAD_FORMAT.
        if (result == NO_ERROR)
            resources = findResourceBlock(file.bytes());
        return result;
    }

    MappedFile file;
    /// Nothing when they cannot be read.
    std::optional<ResourceBlock> resources;
    /// Null for the program. Shared, because loading and unloading run the module's code, which may call us.
    std::shared_ptr<ModuleCode> code;
};

struct Modules {
    // By this name the program is found even after its file was replaced.
    Modules() { loaded.emplace(os2::ProgramModule, std::make_unique<Module>()).first->second->open("/proc/self/exe"); }

    std::mutex mutex;
    std::map<HMODULE, std::unique_ptr<Module>> loaded;
    /// Clear of the handles of the program's own libraries.
    HMODULE last = 0x10000;
};

// Hands out a shared pointer so that the caller can use the code without the mutex. Null means an
// unknown handle or the program.
std::shared_ptr<ModuleCode> codeOf(HMODULE module)
{
    auto& modules = processWide<Modules>();
    const std::lock_guard lock(modules.mutex);
    const auto found = modules.loaded.find(module);
    return found == modules.loaded.end() ? nullptr : found->second->code;
}

struct Anchor {};

/// Cuts the text to fit with its NUL, and returns the length.
LONG copyText(std::string_view text, PSZ buffer, ULONG size)
{
    if (size == 0)
        return 0;
    // One byte is kept for the NUL: "HELLO" with size 4 gives "HEL" and returns 3.
    const std::size_t length = text.copy(buffer, size - 1);
    buffer[length] = '\0';
    return LONG(length);
}

} // namespace

APIRET DosLoadModule(PSZ failed, ULONG failedSize, PCSZ name, HMODULE* module)
{
    std::string hostPath;
    auto opened = std::make_unique<Module>();
    // When the search finds nothing, the name is tried as given.
    APIRET error = translate(findModule(name).value_or(name), hostPath);
    if (error == NO_ERROR)
        error = opened->open(hostPath);
    if (failed)
        copyText(error ? name : "", failed, failedSize);
    if (error)
        return error;
    // Made before the mutex is taken, so that any module code run here can call back into these
    // functions.
    opened->code = std::make_shared<ModuleCode>(hostPath);

    auto& modules = processWide<Modules>();
    const std::lock_guard lock(modules.mutex);
    *module = ++modules.last;
    modules.loaded.emplace(*module, std::move(opened));
    return NO_ERROR;
}

APIRET DosQueryProcAddr(HMODULE module, PCSZ name, PFN* address)
{
    const auto code = codeOf(module);
    return code ? code->findProcedure(name, *address) : ERROR_INVALID_HANDLE;
}

APIRET DosFreeModule(HMODULE module)
{
    // Locals are destroyed in reverse order, so the mutex is released before this reference goes.
    // Erasing the module under the lock therefore does not unload its code there.
    const auto unloadedOutsideTheLock = codeOf(module);
    auto& modules = processWide<Modules>();
    const std::lock_guard lock(modules.mutex);
    return module != os2::ProgramModule && modules.loaded.erase(module) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

APIRET DosGetResource(HMODULE module, ULONG type, ULONG id, std::string_view* data)
{
    auto& modules = processWide<Modules>();
    const std::lock_guard lock(modules.mutex);
    const auto found = modules.loaded.find(module == NULLHANDLE ? os2::ProgramModule : module);
    if (found == modules.loaded.end())
        return ERROR_INVALID_HANDLE;
    const auto& block = found->second->resources;
    if (!block)
        return ERROR_BAD_FORMAT;

    const auto keyOf = [](const ResourceEntry& entry) { return std::pair(entry.type, entry.id); };
    // The search relies on the index order and gives the first entry not below the key, which may
    // be another one: with (1, 5) and (3, 1), looking for (3, 0) lands on (3, 1).
    const auto entry = std::ranges::lower_bound(block->index, std::pair(type, id), {}, keyOf);
    if (entry == block->index.end() || keyOf(*entry) != std::pair(type, id))
        return ERROR_INVALID_PARAMETER;
    *data = block->bytes.substr(entry->offset, entry->size);
    return NO_ERROR;
}

APIRET DosQueryResourceSize(HMODULE module, ULONG type, ULONG id, std::uint64_t* size)
{
    std::string_view data;
    const APIRET result = DosGetResource(module, type, id, &data);
    *size = data.size();
    return result;
}

APIRET DosFreeResource(std::string_view data)
{
    auto& modules = processWide<Modules>();
    const std::lock_guard lock(modules.mutex);
    for (const auto& [handle, module] : modules.loaded)
        if (module->file.release(data))
            return NO_ERROR;
    return ERROR_INVALID_PARAMETER;
}

HAB WinInitialize()
{
    return processWide<HandleTable<Anchor>>().add(std::make_shared<Anchor>());
}

BOOL WinTerminate(HAB anchor)
{
    return processWide<HandleTable<Anchor>>().remove(anchor) != nullptr;
}

LONG WinLoadString(HMODULE module, ULONG id, ULONG size, PSZ buffer)
{
    std::string_view text;
    // A failure leaves the text empty, so the buffer gets at most a NUL and the result is 0.
    DosGetResource(module, RT_STRING, id, &text);
    return copyText(text, buffer, size);
}
