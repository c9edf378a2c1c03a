// Profile entries.

#include "installer/config/bs_config.h"

#include "rtl/helpers/text/ascii.h"

#include <os2/files.h>
#include <os2/paths.h>

namespace {

constexpr std::size_t npos = std::string_view::npos;

/// The backslash behind the profile's name. A path has backslashes of its own, and so may a macro.
std::size_t endOfProfile(std::string_view entry)
{
    const bool hasDrive = entry.size() >= 2 && entry[1] == ':';
    const std::size_t macroEnd = entry.starts_with("$(") ? entry.find(')') : npos;
    const std::size_t first = entry.find('\\', macroEnd == npos ? 0 : macroEnd);
    if (first == npos || (!hasDrive && macroEnd == npos))
        return first;

    if (const std::size_t ini = ascii::findIgnoringCase(entry, ".INI\\"); ini != npos && entry.find('\\', ini) >= first)
        return entry.find('\\', ini);
    const std::size_t last = entry.rfind('\\');
    return last == first ? first : entry.rfind('\\', last - 1);
}

/// The user profile, the system profile, or a file that is open for as long as this lives.
class Profile {
public:
    explicit Profile(const BSClearProfile& item)
        : m_isFile(item.isFile()), m_handle(m_isFile                    ? PrfOpenProfile(item.pszProfile.c_str())
                                            : item.pszProfile == "USER" ? HINI_USERPROFILE
                                                                        : HINI_SYSTEMPROFILE)
    {}
    Profile(const Profile&) = delete;
    ~Profile()
    {
        if (m_isFile && m_handle)
            PrfCloseProfile(m_handle);
    }

    HINI handle() const { return m_handle; }

private:
    bool m_isFile;
    HINI m_handle;
};

bool isMissing(const BSString& path)
{
    FILESTATUS status{};
    const APIRET rc = DosQueryPathInfo(path.c_str(), &status);
    return rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND;
}

} // namespace

BSClearProfile::BSClearProfile(PCSZ value) : BSConfigBase(ClearProfile)
{
    if (splitEntry(BSString(value)) < 2)
        throw BSConfigExcpt(cfg::BadProfileValue, value);
}

int BSClearProfile::splitEntry(std::string_view entry)
{
    const std::size_t profileEnd = endOfProfile(entry);
    if (profileEnd == npos)
        return 1;
    pszProfile = entry.substr(0, profileEnd);

    const std::string_view rest = entry.substr(profileEnd + 1);
    const std::size_t applicationEnd = rest.find('\\', 1);
    pszApplication = rest.substr(0, applicationEnd);
    if (applicationEnd == npos)
        return 2;
    pszKey = rest.substr(applicationEnd + 1);
    return 3;
}

bool BSClearProfile::isFile() const
{
    return pszProfile != "USER" && pszProfile != "SYSTEM";
}

BSString BSClearProfile::describe() const
{
    if (pszApplication.empty())
        return pszProfile;
    return pszProfile + '\\' + pszApplication + (pszKey.empty() ? "" : '\\' + pszKey);
}

BOOL BSClearProfile::clearEntry(HAB) const
{
    // Opening a profile would create it.
    if (isFile() && isMissing(pszProfile))
        return TRUE;

    const Profile profile(*this);
    const PCSZ key = pszKey.empty() ? nullptr : pszKey.c_str();
    ULONG size = 0;
    const bool cleared = PrfQueryProfileSize(profile.handle(), pszApplication.c_str(), key, &size)
                             ? PrfWriteProfileString(profile.handle(), pszApplication.c_str(), key, nullptr)
                             : os2::profileError(profile.handle()) == NO_ERROR;
    if (!cleared)
        throw BSConfigExcpt(cfg::ProfileNotWritten, describe());
    return TRUE;
}

BSWriteProfile::BSWriteProfile(PCSZ value) : BSClearProfile(WriteProfile)
{
    const BSString whole = value;
    const std::size_t bar = whole.find('|');
    if (bar == npos || splitEntry(whole.substr(0, bar)) < 3)
        throw BSConfigExcpt(cfg::BadProfileValue, whole);
    pszWriteString = whole.substr(bar + 1);
}

BOOL BSWriteProfile::writeEntry(HAB, BSDataBlock* log)
{
    // The entry is cleared from another directory.
    if (std::string full; isFile() && os2::fullPath(pszProfile, full) == NO_ERROR)
        pszProfile = full;

    const Profile profile(*this);
    const BSString entry = pszProfile + '\\' + pszApplication + '\\' + pszKey;
    if (!PrfWriteProfileString(profile.handle(), pszApplication.c_str(), pszKey.c_str(), pszWriteString.c_str()))
        throw BSConfigExcpt(cfg::ProfileNotWritten, entry);
    if (log)
        log->appendString(entry);
    return TRUE;
}
