#pragma once
/// The strings, icons and national formats that all windows use. They do not change once they are loaded, so any
/// thread may ask for them.

#include "installer/base/bs_string.h"
#include "resources/dorvak/ids.h"

#include <os2/datetime.h>
#include <os2/files.h>
#include <os2/format.h>
#include <os2/pointers.h>

void guiLoadSharedResources();
void guiReleaseSharedResources();

// Strings

/// Reads a text of the string table; a missing one gives a text that says so.
void guiLoadString(ULONG stringId, BSString& target);

/// One of str::*. The reference is good until the program ends.
const BSString& guiString(ULONG stringId);

/// The same as printf's pattern. Numbers and strings of any kind may be given.
template <class... Arguments>
BSString guiFormat(ULONG stringId, const Arguments&... arguments)
{
    [[maybe_unused]] const auto plain = []<class T>(const T& argument) {
        if constexpr (std::is_base_of_v<std::string, T>)
            return argument.c_str();
        else
            return argument;
    };
    return os2::format(guiString(stringId).c_str(), plain(arguments)...);
}

// Icons

/// One of icon::*.
HPOINTER guiPointer(ULONG iconId);
/// The side of an icon in a container.
LONG guiMiniIconWidth();

// National formats

/// Rounded down, with thousands separators.
BSString guiThousands(double number);
BSString guiDate(const FDATE& date);
BSString guiTime(const FTIME& time);
/// The date, a blank and the time.
BSString guiDateTime(const DATETIME& moment);
/// Hours, minutes and seconds, each with two digits.
BSString guiDuration(ULONG seconds);
