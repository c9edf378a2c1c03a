#include "platform/base/file_state.h"
#include "platform/base/open_file.h"
#include "platform/base/update_lock.h"

#include <os2/bytes.h>
#include <os2/codepages.h>
#include <os2/extended_attributes.h>
#include <os2/files.h>

#include <algorithm>

namespace os2 {
namespace {

/// A file's attributes are stored one behind the other, each as this record, its name and its value.
struct StoredAttribute {
    BYTE flags;
    BYTE nameLength;
    USHORT valueLength;
};
static_assert(sizeof(StoredAttribute) == 4);

APIRET load(const std::string& store, ExtendedAttributeList& list)
{
    std::string data;
    if (const APIRET rc = host::readFile(store, data))
        return rc == ERROR_FILE_NOT_FOUND ? NO_ERROR : rc;

    ExtendedAttributeList result{.exists = true};
    ByteReader reader(data);
    while (reader.remaining() > 0) {
        const auto stored = reader.read<StoredAttribute>();
        result.entries.push_back({std::string(reader.bytes(stored.nameLength)),
                                  std::string(reader.bytes(stored.valueLength)), stored.flags});
    }
    if (!reader.ok())
        return ERROR_EA_FILE_CORRUPT;
    list = std::move(result);
    return NO_ERROR;
}

APIRET save(const std::string& store, const std::vector<ExtendedAttribute>& attributes)
{
    std::string data;
    for (const auto& [name, value, flags] : attributes)
        data += bytesOf(StoredAttribute{flags, static_cast<BYTE>(name.size()), static_cast<USHORT>(value.size())}) +
                name + value;
    return host::writeStateFile(store, data);
}

APIRET change(const std::string& store, const ExtendedAttribute& attribute)
{
    if (attribute.name.empty() || attribute.name.size() > MaxAttributeName)
        return ERROR_INVALID_EA_NAME;
    if (attribute.value.size() > MaxAttributeValue)
        return ERROR_EA_LIST_TOO_LONG;

    host::UpdateLock lock;
    ExtendedAttributeList list;
    if (const APIRET rc = lock.acquire(store))
        return rc;
    if (const APIRET rc = load(store, list))
        return rc;

    auto& entries = list.entries;
    const auto old = std::ranges::find_if(
        entries, [&](const ExtendedAttribute& entry) { return equalIgnoringCase(entry.name, attribute.name); });
    if (old == entries.end() && attribute.value.empty())
        return NO_ERROR;
    if (old == entries.end())
        entries.push_back(attribute);
    else if (attribute.value.empty())
        entries.erase(old);
    else
        *old = attribute;
    return save(store, entries);
}

APIRET storeOf(PCSZ path, std::string& store)
{
    std::string hostPath;
    if (!path)
        return ERROR_INVALID_PARAMETER;
    if (const APIRET rc = host::translate(path, hostPath))
        return rc;
    store = host::statePath(hostPath, host::FileState::ExtendedAttributes);
    return store.empty() ? ERROR_FILE_NOT_FOUND : NO_ERROR;
}

std::string storeOf(const host::OpenFile& file)
{
    return host::statePath(file.descriptor.get(), host::FileState::ExtendedAttributes);
}

} // namespace

APIRET readExtendedAttributes(PCSZ path, ExtendedAttributeList& list)
{
    list = {};
    std::string store;
    const APIRET rc = storeOf(path, store);
    return rc ? rc : load(store, list);
}

APIRET readExtendedAttributes(HFILE handle, ExtendedAttributeList& list)
{
    list = {};
    const auto file = host::findFile(handle);
    return file ? load(storeOf(*file), list) : ERROR_INVALID_HANDLE;
}

APIRET writeExtendedAttribute(PCSZ path, const ExtendedAttribute& attribute)
{
    std::string store;
    if (const APIRET rc = storeOf(path, store))
        return rc;
    if (FILESTATUS status; DosQueryPathInfo(path, &status) == NO_ERROR && (status.attributes & FILE_DIRECTORY))
        return change(store, attribute);

    File file;
    const APIRET rc = file.open(path, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE);
    return rc ? rc : writeExtendedAttribute(file.handle(), attribute);
}

APIRET writeExtendedAttribute(HFILE handle, const ExtendedAttribute& attribute)
{
    const auto file = host::findFile(handle);
    if (!file)
        return ERROR_INVALID_HANDLE;
    return file->writable ? change(storeOf(*file), attribute) : ERROR_ACCESS_DENIED;
}

} // namespace os2
