#pragma once
/// Profiles: values under an application and a key, whose names match in their exact case and keep the order of their
/// creation. Every write is atomic and safe between threads and processes. On a damaged profile every call fails,
/// and the file stays as it is.

#include <os2/errors.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using HINI = LHANDLE;

constexpr HINI HINI_USERPROFILE = static_cast<HINI>(-1);
constexpr HINI HINI_SYSTEMPROFILE = static_cast<HINI>(-2);

/// Opens a profile, creating it when it is missing. On failure gives NULLHANDLE and the reason in `error`, which is
/// ERROR_BAD_FORMAT for a damaged file.
HINI PrfOpenProfile(PCSZ path, APIRET* error = nullptr);
BOOL PrfCloseProfile(HINI profile);

/// A null key asks for the list of the application's keys, a null application for that of all applications: each name
/// with its NUL, then one more NUL; a list without names has the size 0. FALSE when the entry does not exist.
BOOL PrfQueryProfileSize(HINI profile, PCSZ application, PCSZ key, ULONG* size);
/// The same with the data; `size` is first the buffer's. FALSE, with nothing copied, when the data does not fit.
BOOL PrfQueryProfileData(HINI profile, PCSZ application, PCSZ key, void* buffer, ULONG* size);
/// Copies a text or else `fallback` (which may be null), cut to fit. Gives the bytes copied, with the NUL.
ULONG PrfQueryProfileString(HINI profile, PCSZ application, PCSZ key, PCSZ fallback, PSZ buffer, ULONG size);
/// The decimal number that the text begins with, 0 when there is none; `fallback` when the key is missing.
LONG PrfQueryProfileInt(HINI profile, PCSZ application, PCSZ key, LONG fallback);

/// Null data deletes the key (and an application with its last key), a null key the whole application; deleting what
/// is not there succeeds. Other data of size 0 is stored as an empty value. Names must not be empty.
BOOL PrfWriteProfileData(HINI profile, PCSZ application, PCSZ key, const void* data, ULONG size);
/// The same for a text, which is stored with its NUL.
BOOL PrfWriteProfileString(HINI profile, PCSZ application, PCSZ key, PCSZ text);

/// The paths of the user profile and the system profile. The sizes count the NUL.
struct PRFPROFILE {
    ULONG cchUserName;
    PSZ pszUserName;
    ULONG cchSysName;
    PSZ pszSysName;
};

/// Sets both sizes and fills each buffer whose size was not 0; FALSE when one of those is too small.
BOOL PrfQueryProfile(PRFPROFILE* names);
/// Makes the named file the user profile of the whole system. The system profile must be the present one.
BOOL PrfReset(const PRFPROFILE* names);

namespace os2 {

namespace host {
class WriteGroup;
}

/// What PrfQueryProfileData gives, in one step and of any size.
std::optional<std::string> profileData(HINI profile, PCSZ application, PCSZ key);
/// A text of any length, without its NUL.
std::string profileString(HINI profile, PCSZ application, PCSZ key, std::string_view fallback = {});
/// The names in a list of the form that PrfQueryProfileData gives.
std::vector<std::string> splitNames(std::string_view list);
/// The keys of an application or, for null, all applications. Empty when there are none or they cannot be read.
std::vector<std::string> profileNames(HINI profile, PCSZ application = nullptr);
/// Why the profile cannot be read, or NO_ERROR. Tells a missing entry from a damaged profile.
APIRET profileError(HINI profile);

/// Groups this thread's writes to one profile: they are stored together by commit(), or not at all. Meanwhile this
/// thread reads what it wrote, others read the old content, and other writers wait. Groups may be nested.
class ProfileUpdate {
public:
    explicit ProfileUpdate(HINI profile);
    ProfileUpdate(const ProfileUpdate&) = delete;
    ProfileUpdate& operator=(const ProfileUpdate&) = delete;
    ~ProfileUpdate();

    /// Ends the group. It fails also when the profile could not be read at the start.
    APIRET commit();

private:
    std::unique_ptr<host::WriteGroup> m_group;
};

} // namespace os2
