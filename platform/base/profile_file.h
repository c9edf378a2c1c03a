#pragma once
/// What stands behind an HINI.

#include "platform/base/update_lock.h"

#include <os2/profile_image.h>
#include <os2/profiles.h>

#include <mutex>
#include <sys/stat.h>

namespace os2::host {

/// A profile's file, which is parsed again only when it has changed. A missing or empty file is an empty profile.
class ProfileFile {
public:
    using Content = std::shared_ptr<const ProfileContent>;

    /// Takes a full drive path.
    explicit ProfileFile(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    /// The content that the file has now.
    APIRET read(Content& content);

private:
    APIRET load(const std::string& hostPath);

    const std::string m_path;
    std::mutex m_mutex;
    Content m_content;
    std::string m_image;
    struct stat m_status = {};
    /// Whether any later change of the file is certain to show in its status.
    bool m_settled = false;
};

/// A thread's changes to a profile that are not stored yet. The outermost group holds the lock and writes the file.
class WriteGroup {
public:
    explicit WriteGroup(std::shared_ptr<ProfileFile> file);
    ~WriteGroup();

    /// The calling thread's innermost group on that file, through whichever handle, or null.
    static WriteGroup* current(const ProfileFile& file);

    /// Why the group could not begin. Then it takes no changes.
    APIRET error() const { return m_error; }
    const ProfileContent& content() const { return m_content; }

    /// Takes the arguments of PrfWriteProfileData.
    APIRET write(PCSZ application, PCSZ key, std::optional<std::string_view> data);
    /// Has commit() write the file even without a change.
    void touch() { m_changed = true; }
    APIRET commit();

private:
    APIRET begin();
    void remove(PCSZ application, PCSZ key);

    std::shared_ptr<ProfileFile> m_file;
    std::string m_identity;
    WriteGroup* m_older = nullptr; ///< on any file
    WriteGroup* m_outer = nullptr; ///< on the same file
    UpdateLock m_lock;
    ProfileContent m_content;
    bool m_changed = false;
    APIRET m_error;
};

} // namespace os2::host
