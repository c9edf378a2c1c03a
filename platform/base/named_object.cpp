#include "platform/base/named_object.h"

#include <os2/codepages.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace os2::host {
namespace {

/// The bytes of an object's file whose locks mean something: every user shares the first, the owner has the second.
constexpr off_t UseByte = 0;
constexpr off_t OwnerByte = 1;

bool setLock(int fd, off_t byte, short type)
{
    struct flock range = {.l_type = type, .l_whence = SEEK_SET, .l_start = byte, .l_len = 1};
    return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

bool lockedElsewhere(int fd, off_t byte)
{
    struct flock range = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = byte, .l_len = 1};
    return fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

/// The directory of all names, locked so that they come and go one at a time.
struct Names : LockedDirectory {
    Names() : LockedDirectory("names") {}

    std::string pathOf(std::string_view name) const { return path() + '/' + NamedObject::canonical(name); }
};

/// Opens the file of a name that is in use, and clears away one that a killed process has left.
Descriptor openIfUsed(const std::string& path)
{
    Descriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!file || lockedElsewhere(file.get(), UseByte))
        return file;
    unlink(path.c_str());
    return Descriptor();
}

bool isValid(std::string_view prefix, std::string_view name)
{
    return name.size() > prefix.size() && NamedObject::canonical(name).starts_with(prefix);
}

} // namespace

NamedObject::~NamedObject()
{
    if (!m_file)
        return;
    const Names names;
    if (!lockedElsewhere(m_file.get(), UseByte))
        unlink(m_path.c_str());
    disown();
    setLock(m_file.get(), UseByte, F_UNLCK);
}

std::string NamedObject::canonical(std::string_view name)
{
    std::string result = upperCase(name);
    std::ranges::replace(result, '/', '\\');
    return result;
}

APIRET NamedObject::create(std::string_view prefix, std::string_view name, std::string_view content, std::size_t size)
{
    if (!isValid(prefix, name))
        return ERROR_INVALID_NAME;
    const Names names;
    const std::string path = names.pathOf(name);
    if (openIfUsed(path))
        return ERROR_ALREADY_EXISTS;

    Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file || !setLock(file.get(), UseByte, F_RDLCK))
        return errorFrom(errno);
    if (const APIRET rc = writeAll(file.get(), content))
        return rc;
    if (const int error = size ? posix_fallocate(file.get(), 0, static_cast<off_t>(size)) : 0)
        return errorFrom(error);
    m_file = std::move(file);
    m_path = path;
    return NO_ERROR;
}

APIRET NamedObject::open(std::string_view prefix, std::string_view name)
{
    if (!isValid(prefix, name))
        return ERROR_INVALID_NAME;
    const Names names;
    const std::string path = names.pathOf(name);
    Descriptor file = openIfUsed(path);
    if (!file)
        return ERROR_FILE_NOT_FOUND;
    if (!setLock(file.get(), UseByte, F_RDLCK))
        return errorFrom(errno);
    m_file = std::move(file);
    m_path = path;
    return NO_ERROR;
}

std::vector<std::string> NamedObject::list(std::string_view prefix)
{
    const Names names;
    std::vector<std::string> result;
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator(names.path(), unreadable))
        if (std::string name = entry.path().filename(); name.starts_with(prefix) && openIfUsed(entry.path()))
            result.push_back(std::move(name));
    std::ranges::sort(result);
    return result;
}

bool NamedObject::tryOwn()
{
    return setLock(m_file.get(), OwnerByte, F_WRLCK);
}

void NamedObject::disown()
{
    setLock(m_file.get(), OwnerByte, F_UNLCK);
}

bool NamedObject::ownedElsewhere() const
{
    return lockedElsewhere(m_file.get(), OwnerByte);
}

} // namespace os2::host
