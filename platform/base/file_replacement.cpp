// Replacing a file in one step, and the calls that are built on that.

#include <os2/files.h>

#include "platform/base/drive_path.h"
#include "platform/base/file_state.h"
#include "platform/base/name_index.h"
#include "platform/base/open_file.h"
#include "platform/base/sharing.h"
#include "platform/base/temporaries.h"

#include <os2/codepages.h>
#include <os2/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace os2::host;

namespace os2 {
namespace {

constexpr ULONG Overwriting = OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE;
constexpr mode_t ExecutePermissions = S_IXUSR | S_IXGRP | S_IXOTH;

/// Held while a temporary name changes hands.
struct NamingLock : LockedDirectory {
    NamingLock() : LockedDirectory("replacing") {}
};

/// The name depends only on the target, so the next attempt clears away what a killed one left.
std::string temporaryFor(const std::string& target)
{
    const std::size_t hash = std::hash<std::string>()(target.substr(target.rfind('/')));
    return format("%s/.%zx.tmp", directoryOf(target).c_str(), hash);
}

std::string pathOfDescriptor(int fd)
{
    return format("/proc/self/fd/%d", fd);
}

int descriptorOf(HFILE handle)
{
    const auto file = findFile(handle);
    return file ? file->descriptor.get() : -1;
}

/// A file without a name vanishes with its process. Not every file system has them.
Descriptor createUnnamed(int base, const std::string& directory, const std::string& target)
{
    static const bool canBeNamed = ::access("/proc/self/fd", X_OK) == 0;
    if (!canBeNamed)
        return Descriptor();
    return Descriptor(::openat(base, directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, permissionsFor(target)));
}

APIRET renameOver(const std::string& temporary, const std::string& target)
{
    const DoomedState old(target);
    const APIRET rc = resultOf(::rename(temporary.c_str(), target.c_str()));
    if (rc == NO_ERROR)
        old.discard();
    return rc;
}

APIRET createNamed(const std::string& temporary, const std::string& target, Descriptor& file)
{
    const NamingLock lock;
    if (const APIRET rc = checkSharing(temporary, Exclusive))
        return rc;
    ::unlink(temporary.c_str());
    TemporaryNames names;
    file = Descriptor(::open(temporary.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, permissionsFor(target)));
    if (!file)
        return errorFrom(errno);
    const APIRET rc = claimSharing(file.get(), Exclusive);
    if (rc == NO_ERROR)
        names.note(temporary);
    return rc;
}

/// Takes away a name that createNamed() gave.
void removeNamed(const std::string& temporary)
{
    TemporaryNames names;
    ::unlink(temporary.c_str());
    names.forget(temporary);
}

/// Puts a file that createNamed() made in the place of the target.
APIRET renameNamed(const std::string& temporary, const std::string& target)
{
    TemporaryNames names;
    const APIRET rc = renameOver(temporary, target);
    if (rc == NO_ERROR)
        names.forget(temporary);
    return rc;
}

/// Linking the descriptor itself is quicker, but older kernels allow that only to root.
APIRET linkUnnamed(int fd, const std::string& name, int base = AT_FDCWD)
{
    if (const int result = ::linkat(fd, "", base, name.c_str(), AT_EMPTY_PATH); result == 0 || errno == EEXIST)
        return resultOf(result);
    return resultOf(::linkat(AT_FDCWD, pathOfDescriptor(fd).c_str(), base, name.c_str(), AT_SYMLINK_FOLLOW));
}

/// A link cannot replace a file, so a target that exists takes the way over a temporary name.
APIRET giveName(int fd, const std::string& target, bool targetExists)
{
    if (!targetExists) {
        const TemporaryNames names;
        if (const APIRET rc = linkUnnamed(fd, target); rc == NO_ERROR || errno != EEXIST)
            return rc;
    }

    const NamingLock lock;
    const std::string temporary = temporaryFor(target);
    TemporaryNames names;
    names.note(temporary);
    APIRET rc = linkUnnamed(fd, temporary);
    // What a killed attempt left behind has that name.
    if (rc != NO_ERROR && errno == EEXIST && ::unlink(temporary.c_str()) == 0)
        rc = linkUnnamed(fd, temporary);
    if (rc == NO_ERROR && (rc = renameOver(temporary, target)) != NO_ERROR)
        ::unlink(temporary.c_str());
    names.forget(temporary);
    return rc;
}

/// A file that its name has made a program stays one, whatever the other permissions are to be.
void setPermissions(int fd, mode_t permissions, const struct stat& created)
{
    // The bit for executing stands two places to the right of that for reading.
    const mode_t ofReaders = permissions >> 2 & ExecutePermissions;
    const mode_t wanted = (permissions | (created.st_mode & ofReaders)) & ACCESSPERMS;
    if ((created.st_mode & ALLPERMS) != wanted)
        ::fchmod(fd, wanted);
}

void inheritOwnership(int fd, const struct stat& old)
{
    struct stat created {};
    ::fstat(fd, &created);
    // Only root may give a file away; for anyone else it becomes their own.
    if (created.st_uid != old.st_uid || created.st_gid != old.st_gid) [[maybe_unused]]
        const int given = ::fchown(fd, old.st_uid, old.st_gid);
    setPermissions(fd, old.st_mode, created);
}

APIRET copyContent(int from, int to)
{
    constexpr std::size_t Step = 1 << 20;

    // The kernel copies fastest, but not between all file systems. Reading on shows whether it got to the end.
    while (::copy_file_range(from, nullptr, to, nullptr, Step, 0) > 0) {
    }
    for (char buffer[16384];;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count <= 0)
            return resultOf(count);
        if (const APIRET rc = writeAll(to, {buffer, static_cast<std::size_t>(count)}))
            return rc;
    }
}

/// Copies content, times, attributes and the right to execute.
APIRET copyFile(int from, int to)
{
    struct stat source {};
    if (::fstat(from, &source) != 0)
        return errorFrom(errno);
    if (const APIRET rc = copyContent(from, to))
        return rc;

    const timespec times[] = {source.st_atim, source.st_mtim};
    ::futimens(to, times);
    struct stat created {};
    ::fstat(to, &created);
    setPermissions(to, source.st_mode, created);
    return copyState(pathOfDescriptor(from), pathOfDescriptor(to));
}

} // namespace

struct Directory::Opened {
    /// Whether nothing has this host name, in whatever case. The index is exact, so it also answers for this very
    /// spelling.
    bool lacks(const std::string& name) const { return !findStoredName(hostPath, status, name); }

    bool link(int fd, const std::string& target) const
    {
        const TemporaryNames names;
        return linkUnnamed(fd, target.substr(hostPath.size() + 1), descriptor.get()) == NO_ERROR;
    }

    std::string hostPath;
    Descriptor descriptor;
    struct stat status;
};

Directory::Directory(std::string prefix) : m_prefix(std::move(prefix))
{
    auto opened = std::make_shared<Opened>();
    if (translate(m_prefix + '.', opened->hostPath) != NO_ERROR)
        return;
    opened->descriptor = Descriptor(::open(opened->hostPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (::fstat(opened->descriptor.get(), &opened->status) == 0)
        m_opened = std::move(opened);
}

APIRET FileReplacement::begin(const Directory& directory, std::string_view name)
{
    abandon();
    const auto& opened = directory.m_opened;
    const std::string hostName = CodePage::system().toUtf8(name);
    if (opened && isValidName(name) && opened->lacks(hostName)) {
        m_target = opened->hostPath + '/' + hostName;
        if (Descriptor file = createUnnamed(opened->descriptor.get(), ".", m_target)) {
            m_handle = addFile({std::move(file), true, true});
            m_directory = opened;
            return NO_ERROR;
        }
    }
    return begin(directory.prefix() + std::string(name));
}

APIRET FileReplacement::begin(const std::string& path, std::string_view temporaryName)
{
    abandon();
    Status old;
    if (const APIRET rc = translate(path, m_target, old))
        return rc;

    m_targetExists = old.has_value();
    if (old) {
        // A link stays a link; what it leads to is replaced. Links on the way to it change nothing.
        if (struct stat entry{}; ::lstat(m_target.c_str(), &entry) != 0 || S_ISLNK(entry.st_mode))
            m_target = realPath(m_target);
        if (!S_ISREG(old->st_mode) || isReadOnly(old->st_mode))
            return ERROR_ACCESS_DENIED;
        if (const APIRET rc = checkSharing(m_target, Overwriting))
            return rc;
        if (::access(m_target.c_str(), W_OK) != 0)
            return errorFrom(errno);
    }

    Descriptor file = temporaryName.empty() ? createUnnamed(AT_FDCWD, directoryOf(m_target), m_target) : Descriptor();
    if (!file) {
        const std::string temporary = temporaryName.empty()
                                          ? temporaryFor(m_target)
                                          : directoryOf(m_target) + '/' + CodePage::system().toUtf8(temporaryName);
        if (temporary == m_target)
            return ERROR_ACCESS_DENIED;
        if (const APIRET rc = createNamed(temporary, m_target, file))
            return rc;
        m_temporary = temporary;
    }
    if (old)
        inheritOwnership(file.get(), *old);
    m_handle = addFile({std::move(file), true, true});
    return NO_ERROR;
}

APIRET FileReplacement::setTime(std::time_t time)
{
    const timespec times[] = {{time, 0}, {time, 0}};
    return resultOf(::futimens(descriptorOf(m_handle), times));
}

APIRET FileReplacement::commit(Durability durability)
{
    const int fd = descriptorOf(m_handle);
    APIRET rc = fd < 0 ? ERROR_INVALID_HANDLE : NO_ERROR;
    if (rc == NO_ERROR && durability == Durability::Synced)
        rc = resultOf(::fsync(fd));
    // A network file system reports a failed write only when a descriptor is closed.
    if (rc == NO_ERROR && !m_temporary.empty())
        rc = resultOf(::close(::fcntl(fd, F_DUPFD_CLOEXEC, 0)));
    if (rc == NO_ERROR && !(m_directory && m_directory->link(fd, m_target)))
        rc = m_temporary.empty() ? giveName(fd, m_target, m_targetExists) : renameNamed(m_temporary, m_target);

    if (rc == NO_ERROR) {
        m_temporary.clear();
        if (durability == Durability::Synced)
            ::fsync(Descriptor(::open(directoryOf(m_target).c_str(), O_RDONLY | O_CLOEXEC)).get());
    }
    abandon();
    return rc;
}

void FileReplacement::abandon()
{
    if (!m_temporary.empty())
        removeNamed(std::exchange(m_temporary, {}));
    m_directory = nullptr;
    m_targetExists = false;
    close();
}

APIRET replaceFile(const std::string& path, std::string_view content, Durability durability)
{
    FileReplacement replacement;
    APIRET rc = replacement.begin(path);
    if (rc == NO_ERROR)
        rc = replacement.write(content);
    return rc != NO_ERROR ? rc : replacement.commit(durability);
}

} // namespace os2

APIRET DosCopy(PCSZ from, PCSZ to, ULONG options)
{
    os2::File source;
    if (const APIRET rc = source.open(from, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE))
        return rc == ERROR_OPEN_FAILED ? ERROR_FILE_NOT_FOUND : rc;
    if (FILESTATUS existing; !(options & DCPY_EXISTING) && DosQueryPathInfo(to, &existing) == NO_ERROR)
        return ERROR_ACCESS_DENIED;

    os2::FileReplacement copy;
    APIRET rc = copy.begin(to);
    if (rc == NO_ERROR)
        rc = os2::copyFile(os2::descriptorOf(source.handle()), os2::descriptorOf(copy.handle()));
    return rc != NO_ERROR ? rc : copy.commit();
}

APIRET DosReplaceModule(PCSZ path)
{
    std::string target;
    if (const APIRET rc = translate(path, target))
        return rc;
    target = realPath(target);
    if (target.empty())
        return ERROR_FILE_NOT_FOUND;
    if (Descriptor(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) || errno != ETXTBSY)
        return checkSharing(target, os2::Overwriting);

    // The program keeps the file that it runs from, and a copy takes over the name.
    const Descriptor running(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    const std::string temporary = os2::temporaryFor(target);
    Descriptor copy;
    if (const APIRET rc = running ? os2::createNamed(temporary, target, copy) : errorFrom(errno))
        return rc;
    APIRET rc = os2::copyFile(running.get(), copy.get());
    if (rc == NO_ERROR)
        rc = os2::renameNamed(temporary, target);
    if (rc != NO_ERROR)
        os2::removeNamed(temporary);
    return rc;
}
