#include "rtl/helpers/system/dosh_environment.h"

#include "rtl/helpers/heap.h"

#include <os2/codepages.h>
#include <os2/environment.h>

#include <cstring>
#include <span>

namespace {

bool hasArray(const DOSHENVLIST* list)
{
    return list && list->entries;
}

std::span<PSZ> entriesOf(const DOSHENVLIST& list)
{
    return {list.entries, list.count};
}

/// The block without its last NUL, which a string has anyway.
template <class Texts>
std::string joined(const Texts& entries)
{
    std::string block;
    for (const auto& entry : entries)
        block.append(entry).push_back('\0');
    return block;
}

APIRET append(DOSHENVLIST& list, PCSZ entry)
{
    heap::Block<CHAR> copy(heap::copy(entry));
    void* const grown = copy ? std::realloc(list.entries, (list.count + std::size_t{1}) * sizeof(PSZ)) : nullptr;
    if (!grown)
        return ERROR_NOT_ENOUGH_MEMORY;
    list.entries = static_cast<PSZ*>(grown);
    list.entries[list.count++] = copy.release();
    return NO_ERROR;
}

} // namespace

APIRET doshSplitEnvBlock(PCSZ block, DOSHENVLIST* list)
{
    if (!block || !list)
        return ERROR_INVALID_PARAMETER;
    *list = {};
    for (PCSZ entry = block; *entry; entry += std::strlen(entry) + 1)
        if (const APIRET error = append(*list, entry)) {
            doshFreeEnvList(list);
            return error;
        }
    return NO_ERROR;
}

APIRET doshCopyProcessEnv(DOSHENVLIST* list)
{
    if (!list)
        return ERROR_INVALID_PARAMETER;
    *list = {};
    const std::string block = joined(os2::environment());
    return block.empty() ? ERROR_BAD_ENVIRONMENT : doshSplitEnvBlock(block.c_str(), list);
}

PSZ* doshLookupEnvEntry(const DOSHENVLIST* list, PCSZ name)
{
    if (!hasArray(list) || !name)
        return nullptr;
    const std::string key = std::string(name, std::strcspn(name, "=")) + '=';
    for (PSZ& entry : entriesOf(*list))
        if (os2::equalIgnoringCase(std::string_view(entry).substr(0, key.size()), key))
            return &entry;
    return nullptr;
}

APIRET doshPutEnvEntry(DOSHENVLIST* list, PCSZ entry)
{
    // An empty entry would end the joined block early.
    if (!hasArray(list) || !entry || !*entry)
        return ERROR_INVALID_PARAMETER;
    PSZ* const place = doshLookupEnvEntry(list, entry);
    if (!place)
        return append(*list, entry);

    // The copy comes first, since the entry may be the very one that it replaces.
    const PSZ copy = heap::copy(entry);
    if (!copy)
        return ERROR_NOT_ENOUGH_MEMORY;
    std::free(*place);
    *place = copy;
    return NO_ERROR;
}

APIRET doshJoinEnvBlock(const DOSHENVLIST* list, PSZ* block, ULONG* size)
{
    if (!hasArray(list) || !block)
        return ERROR_INVALID_PARAMETER;
    const std::string texts = joined(entriesOf(*list));
    if (!(*block = heap::copy(texts)))
        return ERROR_NOT_ENOUGH_MEMORY;
    if (size)
        *size = static_cast<ULONG>(texts.size() + 1);
    return NO_ERROR;
}

APIRET doshFreeEnvList(DOSHENVLIST* list)
{
    if (!hasArray(list))
        return ERROR_INVALID_PARAMETER;
    for (const PSZ entry : entriesOf(*list))
        std::free(entry);
    std::free(list->entries);
    *list = {};
    return NO_ERROR;
}
