/*
 * Creates and opens named shared memory and reports the access rights at an address. Allocating
 * and opening both end in map, which maps the object's descriptor and then keeps the object in a
 * list for the whole process. The query reads the kernel's own table of mappings instead, so it
 * also covers memory that was not allocated here.
 */
#include <os2/memory.h>

#include "platform/base/handle_table.h"
#include "platform/base/named_object.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace os2::host;

namespace {

constexpr std::string_view SharedPrefix = "\\SHAREMEM\\";

/// The names of the shared memory that the process has, which last as long as it does.
struct MemoryNames {
    std::mutex mutex;
    std::vector<NamedObject> names;
};

APIRET map(PVOID* memory, std::size_t size, NamedObject name)
{
    void* const address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, name.descriptor(), 0);
    if (address == MAP_FAILED)
        return ERROR_NOT_ENOUGH_MEMORY;

    // The name is kept only once the mapping has succeeded; after a failure it goes away with the
    // parameter. The lock is for threads that map at the same time.
    auto& names = processWide<MemoryNames>();
    const std::lock_guard lock(names.mutex);
    names.names.push_back(std::move(name));
    *memory = address;
    return NO_ERROR;
}

/// From the host's four letters, such as "rw-p".
ULONG attributesFrom(std::string_view rights)
{
    constexpr std::pair<char, ULONG> Letters[] = {{'r', PAG_READ | PAG_COMMIT},
                                                  {'w', PAG_WRITE | PAG_COMMIT},
                                                  {'x', PAG_EXECUTE | PAG_COMMIT},
                                                  {'s', PAG_SHARED}};
    // "rw-p" gives PAG_READ, PAG_WRITE and PAG_COMMIT, while "---p" gives 0, so a range without
    // access does not count as committed.
    ULONG attributes = 0;
    for (const auto& [letter, bits] : Letters)
        if (rights.find(letter) != rights.npos)
            attributes |= bits;
    return attributes;
}

} // namespace

APIRET DosAllocSharedMem(PVOID* memory, PCSZ name, ULONG size)
{
    if (!memory || !name || size == 0)
        return ERROR_INVALID_PARAMETER;
    NamedObject object;
    if (const APIRET rc = object.create(SharedPrefix, name, {}, size))
        return rc;
    return map(memory, size, std::move(object));
}

APIRET DosGetNamedSharedMem(PVOID* memory, PCSZ name)
{
    if (!memory || !name)
        return ERROR_INVALID_PARAMETER;
    NamedObject object;
    if (const APIRET rc = object.open(SharedPrefix, name))
        return rc;
    // The caller names no size, so the object is mapped at its present length.
    struct stat status;
    if (fstat(object.descriptor(), &status) != 0)
        return errorFrom(errno);
    return map(memory, static_cast<std::size_t>(status.st_size), std::move(object));
}

APIRET DosQueryMem(std::uintptr_t address, ULONG* attributes)
{
    std::ifstream mappings("/proc/self/maps");
    if (!mappings)
        return ERROR_GEN_FAILURE;
    for (std::string line; std::getline(mappings, line);) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        // Room for four letters and the final zero, which is what %4s can write.
        char rights[5] = {};
        std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %4s", &begin, &end, rights);
        // The end is exclusive: with "1000-3000", 0x2fff matches and 0x3000 does not. If pages
        // have 4096 bytes, 0x1000 to 0x1fff also get PAG_BASE.
        if (address >= begin && address < end) {
            const bool firstPage = address - begin < static_cast<std::uintptr_t>(getpagesize());
            *attributes = attributesFrom(rights) | (firstPage ? PAG_BASE : 0);
            return NO_ERROR;
        }
    }
    return ERROR_INVALID_ADDRESS;
}
