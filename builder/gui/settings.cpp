/*
 * Reads and writes the builder's entries in the user profile, all under one application name. The
 * reading and the saving of a value meet through the same key, so a changed key loses what was
 * stored.
 */
#include "builder/gui/settings.h"

#include "rtl/helpers/window/winh.h"

namespace settings {
namespace {

constexpr PCSZ Application = "DvcPM";
constexpr PCSZ WindowKey = "Main window size and position";
constexpr PCSZ SplitKey = "Main window split bar position";
constexpr PCSZ DeveloperKey = "Developer name";

constexpr LONG DefaultSplitPosition = 60;

} // namespace

void restoreWindowPosition(HWND frame)
{
    winhRestoreWindowPos(frame, HINI_USERPROFILE, Application, WindowKey, SWP_MOVE | SWP_SIZE | SWP_SHOW);
}

void saveWindowPosition(HWND frame)
{
    winhSaveWindowPos(frame, HINI_USERPROFILE, Application, WindowKey);
}

LONG splitPosition()
{
    LONG position = 0;
    // Goes in as the buffer's length and comes back as the length read, so an entry of another
    // size gives the default of 60.
    ULONG size = sizeof position;
    const bool stored = PrfQueryProfileData(HINI_USERPROFILE, Application, SplitKey, &position, &size);
    return stored && size == sizeof position ? position : DefaultSplitPosition;
}

void saveSplitPosition(LONG position)
{
    PrfWriteProfileData(HINI_USERPROFILE, Application, SplitKey, &position, sizeof position);
}

std::string developerName()
{
    return os2::profileString(HINI_USERPROFILE, Application, DeveloperKey, "N/A");
}

} // namespace settings
