// The calls on open files.

#include "platform/base/open_file.h"

#include "platform/base/file_state.h"
#include "platform/base/handle_table.h"
#include "platform/base/sharing.h"

#include <os2/codepages.h>
#include <os2/files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os2::host {
namespace {

HandleTable<OpenFile>& files()
{
    return processWide<HandleTable<OpenFile>>();
}

int hostFlags(ULONG action, bool writes)
{
    // Sharing locks need read access. O_NONBLOCK keeps a pipe from holding us up before it is refused.
    int flags = (writes ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (action & OPEN_ACTION_CREATE_IF_NEW)
        flags |= action == OPEN_ACTION_CREATE_IF_NEW ? O_CREAT | O_EXCL : O_CREAT;
    return flags;
}

} // namespace

std::shared_ptr<OpenFile> findFile(HFILE file)
{
    return files().find(file);
}

HFILE addFile(OpenFile file)
{
    return files().add(std::make_shared<OpenFile>(std::move(file)));
}

unsigned permissionsFor(std::string_view hostPath)
{
    for (const std::string_view extension : {".EXE", ".COM", ".CMD"})
        if (hostPath.size() >= extension.size() &&
            equalIgnoringCase(hostPath.substr(hostPath.size() - extension.size()), extension))
            return ACCESSPERMS;
    return DEFFILEMODE;
}

APIRET openFile(const std::string& hostPath, HFILE& file, ULONG action, ULONG mode)
{
    const bool writes = mode & (OPEN_ACCESS_WRITEONLY | OPEN_ACCESS_READWRITE);
    const bool replaces = action & OPEN_ACTION_REPLACE_IF_EXISTS;
    if (action == OPEN_ACTION_FAIL_IF_EXISTS || (replaces && !writes))
        return ERROR_INVALID_PARAMETER;

    Descriptor fd(::open(hostPath.c_str(), hostFlags(action, writes), permissionsFor(hostPath)));
    if (!fd)
        return errno == ENOENT || errno == EEXIST ? ERROR_OPEN_FAILED : errorFrom(errno);

    struct stat status {};
    ::fstat(fd.get(), &status);
    if (!S_ISREG(status.st_mode) || (writes && isReadOnly(status.st_mode)))
        return ERROR_ACCESS_DENIED;
    if (const APIRET rc = claimSharing(fd.get(), mode))
        return rc;

    if (replaces) {
        if (::ftruncate(fd.get(), 0) != 0)
            return errorFrom(errno);
        DoomedState(hostPath).discard();
    }
    file = addFile({std::move(fd), !(mode & OPEN_ACCESS_WRITEONLY), writes});
    return NO_ERROR;
}

} // namespace os2::host

using namespace os2::host;

APIRET DosOpen(PCSZ path, HFILE* file, ULONG action, ULONG mode)
{
    *file = NULLHANDLE;
    std::string hostPath;
    const APIRET rc = translate(path, hostPath);
    return rc != NO_ERROR ? rc : openFile(hostPath, *file, action, mode);
}

APIRET DosClose(HFILE handle)
{
    const auto file = files().remove(handle);
    if (!file)
        return ERROR_INVALID_HANDLE;
    // A call that is still under way on another thread closes the descriptor when it returns.
    return file.use_count() == 1 ? resultOf(::close(file->descriptor.release())) : NO_ERROR;
}

APIRET DosRead(HFILE handle, void* buffer, ULONG size, ULONG* done)
{
    *done = 0;
    const auto file = findFile(handle);
    if (!file || !file->readable)
        return file ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE;

    while (*done < size) {
        const ssize_t count = ::read(file->descriptor.get(), static_cast<char*>(buffer) + *done, size - *done);
        if (count > 0)
            *done += count;
        else if (count == 0)
            break;
        else if (errno != EINTR)
            return errno == EIO ? ERROR_READ_FAULT : errorFrom(errno);
    }
    return NO_ERROR;
}

APIRET DosWrite(HFILE handle, const void* data, ULONG size, ULONG* done)
{
    const auto file = findFile(handle);
    APIRET rc = file ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE;
    if (file && file->writable)
        rc = writeAll(file->descriptor.get(), {static_cast<const char*>(data), size});
    if (done)
        *done = rc == NO_ERROR ? size : 0;
    return rc;
}

APIRET DosSetFilePtr(HFILE handle, std::int64_t distance, ULONG origin, std::uint64_t* position)
{
    static constexpr int HostOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};

    const auto file = findFile(handle);
    if (!file || origin > FILE_END)
        return file ? ERROR_INVALID_FUNCTION : ERROR_INVALID_HANDLE;
    const off_t reached = ::lseek(file->descriptor.get(), distance, HostOrigins[origin]);
    if (reached < 0)
        return errno == EINVAL ? ERROR_NEGATIVE_SEEK : errorFrom(errno);
    if (position)
        *position = reached;
    return NO_ERROR;
}

APIRET DosSetFileSize(HFILE handle, std::uint64_t size)
{
    const auto file = findFile(handle);
    if (!file || !file->writable)
        return file ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE;
    return resultOf(::ftruncate(file->descriptor.get(), static_cast<off_t>(size)));
}

APIRET DosQueryFileInfo(HFILE handle, FILESTATUS* status)
{
    const auto file = findFile(handle);
    return file ? queryStatus(file->descriptor.get(), "", *status) : ERROR_INVALID_HANDLE;
}

namespace os2 {

APIRET File::open(const std::string& path, ULONG action, ULONG mode)
{
    close();
    return DosOpen(path.c_str(), &m_handle, action, mode);
}

APIRET File::close()
{
    return m_handle ? DosClose(std::exchange(m_handle, NULLHANDLE)) : NO_ERROR;
}

APIRET File::readExactly(void* buffer, ULONG size)
{
    ULONG done = 0;
    const APIRET rc = DosRead(m_handle, buffer, size, &done);
    return rc == NO_ERROR && done < size ? ERROR_HANDLE_EOF : rc;
}

APIRET File::write(std::string_view data)
{
    return data.size() > UINT32_MAX ? ERROR_DISK_FULL : DosWrite(m_handle, data.data(), data.size(), nullptr);
}

APIRET File::seek(std::uint64_t position)
{
    return DosSetFilePtr(m_handle, static_cast<std::int64_t>(position), FILE_BEGIN, nullptr);
}

std::uint64_t File::size() const
{
    const auto file = findFile(m_handle);
    struct stat status {};
    return file && ::fstat(file->descriptor.get(), &status) == 0 ? status.st_size : 0;
}

APIRET readFile(const std::string& path, std::string& content)
{
    File file;
    const APIRET rc = file.open(path, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE);
    return rc != NO_ERROR ? rc : readAll(findFile(file.handle())->descriptor.get(), content);
}

std::FILE* openStream(PCSZ path, PCSZ mode)
{
    const bool reads = mode[0] == 'r';
    const ULONG action = (reads ? OPEN_ACTION_FAIL_IF_NEW : OPEN_ACTION_CREATE_IF_NEW) |
                         (mode[0] == 'w' ? OPEN_ACTION_REPLACE_IF_EXISTS : OPEN_ACTION_OPEN_IF_EXISTS);
    const ULONG sharing =
        reads ? OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE : OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE;

    File file;
    if (file.open(path, action, sharing) != NO_ERROR)
        return nullptr;
    Descriptor descriptor = std::move(findFile(file.handle())->descriptor);
    std::FILE* stream = ::fdopen(descriptor.get(), mode);
    if (stream)
        descriptor.release();
    return stream;
}

} // namespace os2
