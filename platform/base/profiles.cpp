/*
 * Implements the profile calls on top of ProfileFile and WriteGroup. Each call first resolves its
 * handle to a file. Reads then look through a View, which shows the thread's own uncommitted
 * changes when it has a group on that file, and the stored content otherwise. Writes join such a
 * group, or make one for the single change and commit it at once. ProfileUpdate holds a group
 * open, so that the thread's writes in between are stored together.
 */
#include "platform/base/handle_table.h"
#include "platform/base/profile_file.h"

#include <os2/bytes.h>
#include <os2/codepages.h>
#include <os2/files.h>
#include <os2/paths.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace os2;
using host::ProfileFile;
using host::WriteGroup;

namespace {

constexpr PCSZ DefaultUserProfile = "C:\\OS2\\OS2.INI";
constexpr PCSZ SystemProfile = "C:\\OS2\\OS2SYS.INI";

/// Holds the path of the user profile once PrfReset has chosen one.
std::string userChoiceFile()
{
    return host::systemDirectory() + "/state/user-profile";
}

std::string userProfilePath()
{
    std::string chosen;
    // Any failure to read the choice, such as a missing file, leads to the default.
    return host::readFile(userChoiceFile(), chosen) == NO_ERROR ? chosen : DefaultUserProfile;
}

class Profiles {
public:
    host::HandleTable<ProfileFile> opened;

    std::shared_ptr<ProfileFile> find(HINI profile)
    {
        if (profile == HINI_SYSTEMPROFILE)
            return m_system;
        if (profile != HINI_USERPROFILE)
            return opened.find(profile);

        // Read anew for each use of HINI_USERPROFILE, so a new choice takes effect without a
        // restart.
        const std::string path = userProfilePath();
        const std::lock_guard lock(m_mutex);
        // The same path keeps the object and with it the cached content. After a new choice, a
        // group that has begun on the old file still holds that file through its own pointer.
        if (!m_user || m_user->path() != path)
            m_user = std::make_shared<ProfileFile>(path);
        return m_user;
    }

private:
    const std::shared_ptr<ProfileFile> m_system = std::make_shared<ProfileFile>(SystemProfile);
    std::mutex m_mutex;
    std::shared_ptr<ProfileFile> m_user;
};

Profiles& profiles()
{
    return host::processWide<Profiles>();
}

/// A profile as the calling thread sees it now.
class View {
public:
    explicit View(HINI profile)
    {
        const auto file = profiles().find(profile);
        if (!file) {
            m_error = ERROR_INVALID_HANDLE;
        } else if (const WriteGroup* group = WriteGroup::current(*file)) {
            m_error = group->error();
            // Points into the group without a copy, so the view must not outlive the group, and a
            // write to the group shows through it.
            m_content = &group->content();
        } else {
            m_error = file->read(m_stored);
            m_content = m_stored.get();
        }
    }

    APIRET error() const { return m_error; }

    /// A value or, without a key, a list of names. It lasts as long as the view.
    const std::string* entry(PCSZ application, PCSZ key)
    {
        // Must come first: after an error m_content can be null.
        if (m_error)
            return nullptr;
        // Without an application the key is ignored and the applications are listed.
        if (!application)
            return list(*m_content);
        const ProfileKeys* const keys = m_content->find(application);
        if (!keys)
            return nullptr;
        return key ? keys->find(key) : list(*keys);
    }

private:
    template <class T>
    const std::string* list(const NamedList<T>& items)
    {
        // An empty name is left out, since it would read as the end of the list. "A" and "BC"
        // become A, 0, B, C, 0, 0. No names at all give an empty string, not null. The text is
        // only appended to, so a view serves for one list.
        for (const auto& [name, item] : items)
            if (!name.empty())
                m_list.append(name).push_back('\0');
        if (!m_list.empty())
            m_list.push_back('\0');
        return &m_list;
    }

    APIRET m_error;
    ProfileFile::Content m_stored;
    const ProfileContent* m_content = nullptr;
    std::string m_list;
};

APIRET openProfile(PCSZ path, std::shared_ptr<ProfileFile>& file)
{
    std::string full;
    if (!path || !*path)
        return ERROR_INVALID_PARAMETER;
    if (const APIRET rc = fullPath(path, full))
        return rc;
    file = std::make_shared<ProfileFile>(full);

    ProfileFile::Content content;
    // Reads an existing file at once, so that one which cannot be parsed fails here and gets no
    // handle.
    if (FILESTATUS status; DosQueryPathInfo(full.c_str(), &status) == NO_ERROR)
        return file->read(content);
    // Another process may create and fill the file first; the group keeps what that wrote.
    WriteGroup creation(file);
    // Without this, commit() would find no change and create no file.
    creation.touch();
    return creation.commit();
}

APIRET write(HINI profile, PCSZ application, PCSZ key, std::optional<std::string_view> data)
{
    const auto file = profiles().find(profile);
    // With a group open, the change waits there for the group's own commit().
    if (WriteGroup* group = file ? WriteGroup::current(*file) : nullptr)
        return group->write(application, key, data);
    // An unknown handle arrives here as a null file, which the group turns into
    // ERROR_INVALID_HANDLE.
    WriteGroup single(file);
    const APIRET rc = single.write(application, key, data);
    return rc ? rc : single.commit();
}

bool giveName(const std::string& name, ULONG& size, PSZ buffer)
{
    // Takes the room from size and puts the needed length there, zero included, even if the call
    // then fails. "C:\OS2\OS2.INI" needs 15. A room of 0 just asks for the length and succeeds.
    const ULONG room = std::exchange(size, static_cast<ULONG>(name.size() + 1));
    if (room == 0)
        return true;
    if (!buffer || room < size)
        return false;
    std::memcpy(buffer, name.c_str(), size);
    return true;
}

} // namespace

HINI PrfOpenProfile(PCSZ path, APIRET* error)
{
    std::shared_ptr<ProfileFile> file;
    const APIRET rc = openProfile(path, file);
    if (error)
        *error = rc;
    return rc ? NULLHANDLE : profiles().opened.add(std::move(file));
}

BOOL PrfCloseProfile(HINI profile)
{
    return profiles().opened.remove(profile) != nullptr;
}

BOOL PrfQueryProfileSize(HINI profile, PCSZ application, PCSZ key, ULONG* size)
{
    View view(profile);
    const std::string* const data = view.entry(application, key);
    if (size)
        *size = data ? static_cast<ULONG>(data->size()) : 0;
    return data && size;
}

BOOL PrfQueryProfileData(HINI profile, PCSZ application, PCSZ key, void* buffer, ULONG* size)
{
    View view(profile);
    const std::string* const data = view.entry(application, key);
    // A value that does not fit is not cut: buffer and size stay as they were.
    if (!data || !buffer || !size || data->size() > *size)
        return FALSE;
    *size = static_cast<ULONG>(data->copy(static_cast<char*>(buffer), *size));
    return TRUE;
}

ULONG PrfQueryProfileString(HINI profile, PCSZ application, PCSZ key, PCSZ fallback, PSZ buffer, ULONG size)
{
    if (!buffer || size == 0)
        return 0;
    const auto data = profileData(profile, application, key);
    // The result 0 tells a missing value from an empty one, which gives 1 for its terminator.
    if (!data && !fallback) {
        *buffer = '\0';
        return 0;
    }
    std::string text = data ? *data : fallback;
    // Drops one stored terminator, so that it is not counted twice. "Red" with its zero gives
    // "Red" and 4 in a large buffer, and "Re" and 3 in a buffer of 3.
    if (text.ends_with('\0'))
        text.pop_back();
    const auto length = static_cast<ULONG>(text.copy(buffer, size - 1));
    buffer[length] = '\0';
    return length + 1;
}

LONG PrfQueryProfileInt(HINI profile, PCSZ application, PCSZ key, LONG fallback)
{
    using Limits = std::numeric_limits<LONG>;
    const auto text = profileData(profile, application, key);
    // The fallback stands for a missing value only; text that does not begin with a number gives
    // 0. Clamping keeps a number beyond the range of LONG from wrapping in the cast.
    return text ? static_cast<LONG>(
                      std::clamp<long>(std::strtol(text->c_str(), nullptr, 10), Limits::min(), Limits::max()))
                : fallback;
}

BOOL PrfWriteProfileData(HINI profile, PCSZ application, PCSZ key, const void* data, ULONG size)
{
    std::optional<std::string_view> value;
    // Null data leaves the value unset, which deletes the key, while a size of 0 with a valid
    // pointer stores an empty value.
    if (data)
        value.emplace(static_cast<const char*>(data), size);
    return write(profile, application, key, value) == NO_ERROR;
}

BOOL PrfWriteProfileString(HINI profile, PCSZ application, PCSZ key, PCSZ text)
{
    // The terminator is stored too, so "Red" takes 4 bytes. A null text deletes the key.
    return PrfWriteProfileData(profile, application, key, text, text ? static_cast<ULONG>(std::strlen(text) + 1) : 0);
}

BOOL PrfQueryProfile(PRFPROFILE* names)
{
    if (!names)
        return FALSE;
    // Both calls run before the results are combined, so the caller learns both lengths even if
    // the first name does not fit.
    const bool user = giveName(userProfilePath(), names->cchUserName, names->pszUserName);
    const bool system = giveName(SystemProfile, names->cchSysName, names->pszSysName);
    return user && system;
}

BOOL PrfReset(const PRFPROFILE* names)
{
    std::string system;
    std::shared_ptr<ProfileFile> user;
    // The order matters: the choice is stored last, once the user profile has been opened or
    // created. The system profile cannot be moved, so its name must lead to the fixed path, and it
    // cannot serve as the user profile.
    return names && names->pszSysName && fullPath(names->pszSysName, system) == NO_ERROR &&
           equalIgnoringCase(system, SystemProfile) && openProfile(names->pszUserName, user) == NO_ERROR &&
           !equalIgnoringCase(user->path(), SystemProfile) &&
           host::writeStateFile(userChoiceFile(), user->path()) == NO_ERROR;
}

namespace os2 {

std::optional<std::string> profileData(HINI profile, PCSZ application, PCSZ key)
{
    View view(profile);
    const std::string* const data = view.entry(application, key);
    // Copies the value, since the view that owns or borrows it ends here.
    return data ? std::optional(*data) : std::nullopt;
}

std::string profileString(HINI profile, PCSZ application, PCSZ key, std::string_view fallback)
{
    const auto data = profileData(profile, application, key);
    // Going through c_str() ends the text at its first zero, and so drops a stored terminator.
    return std::string(data ? data->c_str() : fallback);
}

std::vector<std::string> splitNames(std::string_view list)
{
    std::vector<std::string> names;
    ByteReader reader(list);
    // Undoes View::list: the empty name at the end stops the loop.
    for (auto name = reader.text(); !name.empty(); name = reader.text())
        names.emplace_back(name);
    return names;
}

std::vector<std::string> profileNames(HINI profile, PCSZ application)
{
    // An error gives no names, just like an unknown application; profileError() tells them apart.
    return splitNames(profileData(profile, application, nullptr).value_or(""));
}

APIRET profileError(HINI profile)
{
    return View(profile).error();
}

// The group joins the calling thread's chain, where this thread's reads and writes of the profile
// find it.
ProfileUpdate::ProfileUpdate(HINI profile) : m_group(std::make_unique<WriteGroup>(profiles().find(profile))) {}

ProfileUpdate::~ProfileUpdate() = default;

APIRET ProfileUpdate::commit()
{
    // Moving the group out ends it on return, also after a failure, and makes a second commit()
    // give ERROR_INVALID_HANDLE.
    const auto group = std::move(m_group);
    return group ? group->commit() : ERROR_INVALID_HANDLE;
}

} // namespace os2
