/*
 * Loads the national formats, icons and strings into file-wide variables and hands them out from
 * there. guiLoadSharedResources has to run before the other functions are of use: until then the
 * strings are empty and no icon is found. The functions for numbers, dates and times pass the
 * loaded formats and separators to helpers. guiReleaseSharedResources destroys the icons but keeps
 * the strings.
 */
#include "installer/gui/shared_resources.h"

#include "rtl/helpers/data/prfh.h"
#include "rtl/helpers/text/strh.h"

#include <os2/resources.h>
#include <os2/windows.h>

#include <array>
#include <map>

namespace {

constexpr ULONG LongestString = 255;
constexpr ULONG Icons[] = {icon::Program,      icon::Install,    icon::Ignore,        icon::Mixed,
                           icon::Deinstall,    icon::Package,    icon::PackageFailed, icon::PackageGood,
                           icon::PackageNewer, icon::Application};

COUNTRYFORMAT G_national;
std::array<BSString, str::Last - str::First + 1> G_strings;
std::map<ULONG, HPOINTER> G_pointers;
LONG G_miniIconWidth;

} // namespace

void guiLoadSharedResources()
{
    prfhNationalFormats(&G_national);
    // Comes after the structure has been filled, so that this separator is the one that stays.
    G_national.thousandsSeparator = prfhNationalChar("PM_Default_National", "sThousand", ',');

    for (const ULONG iconId : Icons)
        G_pointers[iconId] = WinLoadPointer(NULLHANDLE, iconId);
    // An icon of 32 pixels gives 16.
    G_miniIconWidth = WinQuerySysValue(SV_CYICON) / 2;

    for (ULONG stringId = str::First; stringId <= str::Last; ++stringId)
        guiLoadString(stringId, G_strings[stringId - str::First]);
}

void guiReleaseSharedResources()
{
    for (const auto& [iconId, pointer] : G_pointers)
        WinDestroyPointer(pointer);
    // Afterwards guiPointer gives NULLHANDLE instead of a handle that has been destroyed.
    G_pointers.clear();
}

void guiLoadString(ULONG stringId, BSString& target)
{
    char text[LongestString + 1];
    // WinLoadString returns the length of the text, so an empty string in the table counts as
    // missing too.
    target = WinLoadString(NULLHANDLE, stringId, sizeof text, text) ? text : "Error: String resource not found";
}

const BSString& guiString(ULONG stringId)
{
    // An id beyond str::Last makes at throw std::out_of_range. So does one below str::First, as
    // the unsigned subtraction wraps around to a huge index.
    return G_strings.at(stringId - str::First);
}

HPOINTER guiPointer(ULONG iconId)
{
    // Unlike find, operator[] would add an entry for an unknown id and so change a map that other
    // threads may be reading.
    const auto entry = G_pointers.find(iconId);
    return entry == G_pointers.end() ? NULLHANDLE : entry->second;
}

LONG guiMiniIconWidth()
{
    return G_miniIconWidth;
}

BSString guiThousands(double number)
{
    return strh::thousands(number, G_national.thousandsSeparator);
}

BSString guiDate(const FDATE& date)
{
    char text[FormatBufferSize];
    strhFileDate(text, &date, G_national.dateFormat, G_national.dateSeparator);
    return text;
}

BSString guiTime(const FTIME& time)
{
    char text[FormatBufferSize];
    strhFileTime(text, &time, G_national.timeFormat, G_national.timeSeparator);
    return text;
}

BSString guiDateTime(const DATETIME& moment)
{
    char date[FormatBufferSize];
    char time[FormatBufferSize];
    strhDateTime(date, time, &moment, G_national.dateFormat, G_national.dateSeparator, G_national.timeFormat,
                 G_national.timeSeparator);
    return os2::format("%s %s", date, time);
}

BSString guiDuration(ULONG seconds)
{
    constexpr ULONG Minute = 60;
    constexpr ULONG Hour = 60 * Minute;
    const char separator = G_national.timeSeparator;
    // With 3725 seconds, 3725 / 3600 is 1, the remaining 125 / 60 is 2 and 3725 % 60 is 5, which
    // gives 01:02:05 if the separator is a colon. The hours do not start again after 24, and from
    // 100 on they take more than two digits.
    return os2::format("%02u%c%02u%c%02u", seconds / Hour, separator, seconds % Hour / Minute, separator,
                       seconds % Minute);
}
