/*
 * Keeps a whole profile in memory while its file stays open with read and write sharing denied.
 * iniOpen creates the file or parses it into the record, iniWrite changes only the parsed content
 * and marks it dirty, and iniClose builds a new file image from it if needed. A successful
 * iniClose and iniDiscard both free the handle, so it must not be used after either. Running out
 * of memory becomes an error code or FALSE before it can leave the C functions.
 */
#include "rtl/helpers/data/ini.h"

#include <os2/files.h>
#include <os2/paths.h>
#include <os2/profile_image.h>

#include <cstring>
#include <new>

using namespace os2;

namespace {

constexpr char Tag[] = "DVK INI\x1A";
constexpr std::size_t MaxPathLength = 258;

} // namespace

// The tag is how isValid tells a handle from another pointer, so iniOpen fills it before handing
// the record out.
struct INIFILE {
    char tag[sizeof Tag];
    std::string path;
    File file;
    bool dirty = false;
    ProfileContent applications;
};

namespace {

bool isValid(const INIFILE* ini)
{
    return ini && std::memcmp(ini->tag, Tag, sizeof Tag) == 0;
}

APIRET hold(INIFILE& ini, ULONG action)
{
    return ini.file.open(ini.path, action, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE);
}

APIRET load(INIFILE& ini)
{
    const std::uint64_t size = ini.file.size();
    // The size must survive the cast to ULONG, because the read takes its length as one.
    if (size != static_cast<ULONG>(size))
        return INIERR_NOT_A_PROFILE;
    std::string image(size, '\0');
    if (ini.file.readExactly(image.data(), static_cast<ULONG>(size)) != NO_ERROR)
        return INIERR_NOT_A_PROFILE;
    auto content = parseProfile(image, LongValues::Refuse);
    if (!content)
        return INIERR_NOT_A_PROFILE;
    ini.applications = std::move(*content);
    return NO_ERROR;
}

APIRET openOrCreate(INIFILE& ini)
{
    // A new file gets its header at once, so that it is a sound profile even if it is never closed.
    if (hold(ini, OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW) == NO_ERROR)
        return ini.file.write(*profileImage({}));
    // Reached when the file exists or could not be created. It either opens the file for load or
    // gives the error code that the first attempt dropped.
    const APIRET rc = hold(ini, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW);
    return rc ? rc : load(ini);
}

// Writing in place would leave half a profile when the disk runs full; and only a file that nobody holds can be
// replaced.
bool save(INIFILE& ini)
{
    const auto image = profileImage(ini.applications);
    if (!image)
        return false;
    ini.file.close();
    if (replaceFile(ini.path, *image, Durability::Synced) == NO_ERROR)
        return true;
    // Takes the file back after the failed replacement, so that the handle still holds it when
    // iniClose is tried again.
    hold(ini, OPEN_ACTION_OPEN_IF_EXISTS);
    return false;
}

// Deleting something that is not there succeeds without setting dirty, so that closing does not
// rewrite the file for it. A key's deletion uses find, as indexing would add a missing
// application.
bool change(INIFILE& ini, PCSZ application, PCSZ key, const void* data, ULONG size)
{
    if (!key) {
        ini.dirty |= ini.applications.erase(application);
    } else if (size == 0) {
        ProfileKeys* const keys = ini.applications.find(application);
        ini.dirty |= keys && keys->erase(key);
    } else if (data && size <= MaxProfileLength && fitsProfileName(application) && fitsProfileName(key)) {
        ini.applications[application][key].assign(static_cast<const char*>(data), size);
        ini.dirty = true;
    } else {
        return false;
    }
    return true;
}

} // namespace

APIRET iniOpen(PCSZ path, INIFILE** result)
try {
    if (result)
        *result = nullptr;
    if (!result || !path || !*path || std::strlen(path) > MaxPathLength)
        return ERROR_INVALID_PARAMETER;

    auto ini = std::make_unique<INIFILE>();
    std::memcpy(ini->tag, Tag, sizeof Tag);
    if (const APIRET rc = fullPath(path, ini->path))
        return rc;
    if (const APIRET rc = openOrCreate(*ini))
        return rc;
    *result = ini.release();
    return NO_ERROR;
} catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
}

BOOL iniWrite(INIFILE* ini, PCSZ application, PCSZ key, const void* data, ULONG size)
try {
    return isValid(ini) && application && change(*ini, application, key, data, size);
} catch (const std::bad_alloc&) {
    return FALSE;
}

BOOL iniClose(INIFILE* ini)
try {
    // An unchanged profile is only closed. When either way fails, the record is kept for another
    // iniClose or for iniDiscard.
    if (!isValid(ini) || !(ini->dirty ? save(*ini) : ini->file.close() == NO_ERROR))
        return FALSE;
    delete ini;
    return TRUE;
} catch (const std::bad_alloc&) {
    return FALSE;
}

void iniDiscard(INIFILE* ini)
{
    if (isValid(ini))
        delete ini;
}
