#pragma once
/// Facts about the system, and its speaker.

#include <os2/errors.h>

constexpr ULONG QSV_BOOT_DRIVE = 5; ///< 1 for A:
constexpr ULONG QSV_VERSION_MAJOR = 11;
constexpr ULONG QSV_VERSION_MINOR = 12;
constexpr ULONG QSV_MS_COUNT = 14; ///< a millisecond counter that never goes back, but wraps around

/// One of the QSV_ values; 0 for any other index.
ULONG DosQuerySysInfo(ULONG index);

constexpr ULONG FERR_DISABLEHARDERR = 0;

/// Hard errors always come back as return codes, without a pop-up, so asking for pop-ups gives ERROR_NOT_SUPPORTED.
APIRET DosError(ULONG setting);

/// Sounds a tone of 37 to 32,767 Hz and returns at once.
APIRET DosBeep(ULONG frequency, ULONG milliseconds);

/// For WinAlarm: the sounds of the system's events, by their index. With only a speaker, each is a short tone.
constexpr ULONG WA_FIRST_EVENT = 1000;
constexpr ULONG WA_EVENT_COUNT = 100;

namespace os2 {

/// Is called on the thread that beeps, which may be handling a trap.
using Speaker = void (*)(ULONG frequency, ULONG milliseconds);
/// Without a speaker a beep is the terminal's bell, if there is a terminal.
void setSpeaker(Speaker speaker);

} // namespace os2
