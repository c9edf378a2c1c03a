/*
 * Keeps the parsed content of profile files in memory and gathers a thread's changes until they
 * are written back as a whole. Reading trusts the cached content as long as the file's status
 * vouches for it, and parses the file again otherwise. The outermost group on a file takes the
 * update lock, then reads, changes a copy of its own and replaces the file on commit. An inner
 * group starts from the outer one's copy and hands its own back. The groups hang on a thread-local
 * chain, so a group must end on the thread that made it.
 */
#include "platform/base/profile_file.h"

#include <os2/codepages.h>
#include <os2/files.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

namespace os2::host {
namespace {

using namespace std::chrono_literals;

std::chrono::nanoseconds sinceEpoch(const timespec& time)
{
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

bool sameVersion(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           sinceEpoch(a.st_ctim) == sinceEpoch(b.st_ctim);
}

// The host stamps files in ticks, and two versions of one tick can have the same status. So a status vouches for
// the content only when that was read after its tick was over.
bool isSettled(const struct stat& status)
{
    // A stamp without nanoseconds may come from a host that keeps whole seconds, so it needs the
    // longer wait: one of 12.000 s settles after 14.020 s, one of 12.500 s after 12.520 s.
    const bool wholeSeconds = status.st_ctim.tv_nsec == 0;
    const auto longestTick = wholeSeconds ? 2020ms : 20ms;
    return std::chrono::system_clock::now().time_since_epoch() > sinceEpoch(status.st_ctim) + longestTick;
}

/// The same text for all paths that lead to one file, also before the file exists.
std::string identityOf(const ProfileFile& file)
{
    std::string hostPath;
    if (translate(file.path(), hostPath) != NO_ERROR)
        return upperCase(file.path());
    std::error_code error;
    // Links are resolved in the part of the path that exists, and the rest is appended as it is.
    const std::string resolved = std::filesystem::weakly_canonical(hostPath, error);
    return upperCase(CodePage::system().fromUtf8Lossy(error ? hostPath : resolved));
}

/// The thread's groups, newest first. A plain chain, since profiles are still written while a program exits.
thread_local WriteGroup* t_newestGroup = nullptr;

} // namespace

APIRET ProfileFile::read(Content& content)
{
    std::string hostPath;
    if (const APIRET rc = translate(m_path, hostPath))
        return rc;

    const std::lock_guard lock(m_mutex);
    struct stat status = {};
    if (stat(hostPath.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return errorFrom(errno);
        content = std::make_shared<ProfileContent>();
        return NO_ERROR;
    }
    if (!S_ISREG(status.st_mode))
        return ERROR_ACCESS_DENIED;

    if (!m_settled || !sameVersion(status, m_status)) {
        // Asked before the bytes are read. Asked afterwards, it could vouch for content that was
        // read while the tick still ran.
        const bool settled = isSettled(status);
        if (const APIRET rc = load(hostPath))
            return rc;
        // The status is the one from before the load, so a change made during the load shows as a
        // difference next time. After a failed load the old pair stays and the next read tries
        // again.
        m_status = status;
        m_settled = settled;
    }
    content = m_content;
    return NO_ERROR;
}

APIRET ProfileFile::load(const std::string& hostPath)
{
    std::string image;
    if (const APIRET rc = host::readFile(hostPath, image))
        return rc;
    if (m_content && image == m_image)
        return NO_ERROR;

    auto content = image.empty() ? ProfileContent() : parseProfile(image, LongValues::Accept);
    if (!content)
        return ERROR_BAD_FORMAT;
    // Makes a new object instead of changing the old one, which earlier readers may still hold.
    m_content = std::make_shared<ProfileContent>(std::move(*content));
    m_image = std::move(image);
    return NO_ERROR;
}

WriteGroup::WriteGroup(std::shared_ptr<ProfileFile> file) : m_file(std::move(file))
{
    // Must come before the group joins the chain, or current() would find the group itself as its
    // own outer one.
    m_error = m_file ? begin() : ERROR_INVALID_HANDLE;
    m_older = std::exchange(t_newestGroup, this);
}

WriteGroup::~WriteGroup()
{
    // Groups inside this one that outlive it lose the place their changes would go to. They are
    // marked as failed, so that their commit() does not touch a destroyed object.
    WriteGroup** link = &t_newestGroup;
    for (; *link != this; link = &(*link)->m_older)
        if ((*link)->m_outer == this)
            (*link)->m_error = ERROR_INVALID_HANDLE;
    *link = m_older;
}

WriteGroup* WriteGroup::current(const ProfileFile& file)
{
    WriteGroup* group = t_newestGroup;
    const std::string identity = group ? identityOf(file) : std::string();
    while (group && group->m_identity != identity)
        group = group->m_older;
    return group;
}

APIRET WriteGroup::begin()
{
    m_identity = identityOf(*m_file);
    m_outer = current(*m_file);
    if (m_outer) {
        m_content = m_outer->m_content;
        return m_outer->m_error;
    }

    ProfileFile::Content stored;
    // The lock comes before the read, so that the content to be changed is not older than the
    // lock.
    if (const APIRET rc = m_lock.acquire(m_identity))
        return rc;
    if (const APIRET rc = m_file->read(stored))
        return rc;
    m_content = *stored;
    return NO_ERROR;
}

APIRET WriteGroup::write(PCSZ application, PCSZ key, std::optional<std::string_view> data)
{
    if (m_error)
        return m_error;
    if (!application)
        return ERROR_INVALID_PARAMETER;
    if (!key || !data) {
        remove(application, key);
        return NO_ERROR;
    }
    // An empty name would end the list of names early.
    if (!*application || !*key || !fitsProfileName(application) || !fitsProfileName(key))
        return ERROR_INVALID_PARAMETER;

    ProfileKeys& keys = m_content[application];
    // Writing the value that is already there does not count as a change, which spares commit()
    // the file.
    if (const std::string* old = keys.find(key); !old || *old != *data) {
        keys[key] = *data;
        m_changed = true;
    }
    return NO_ERROR;
}

void WriteGroup::remove(PCSZ application, PCSZ key)
{
    ProfileKeys* const keys = m_content.find(application);
    if (!keys || (key && !keys->erase(key)))
        return;
    // An application goes with its last key.
    if (!key || keys->empty())
        m_content.erase(application);
    m_changed = true;
}

APIRET WriteGroup::commit()
{
    if (m_error || !m_changed)
        return m_error;
    // The outer group's content is replaced as a whole. Nothing reaches the disk until the
    // outermost group commits.
    if (m_outer) {
        m_outer->m_content = m_content;
        m_outer->m_changed = true;
        return NO_ERROR;
    }
    const auto image = profileImage(m_content);
    return image ? replaceFile(m_file->path(), *image, Durability::Synced) : ERROR_DISK_FULL;
}

} // namespace os2::host
