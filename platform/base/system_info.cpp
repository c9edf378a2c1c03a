/*
 * Answers small queries about the system, the clock and the bell from the host's own services. The
 * one piece of shared state is the speaker, which setSpeaker installs and DosBeep reads, falling
 * back on the terminal bell while there is none.
 */
#include <os2/datetime.h>
#include <os2/paths.h>
#include <os2/system.h>

#include <atomic>
#include <chrono>
#include <ctime>

#include <unistd.h>

namespace {

constexpr ULONG VersionMajor = 20;
constexpr ULONG VersionMinor = 45;
constexpr ULONG LowestTone = 37;
constexpr ULONG HighestTone = 32767;

std::atomic<os2::Speaker> G_speaker = nullptr;

void ringBell()
{
    // Without a terminal the byte would end up in redirected error output.
    if (isatty(STDERR_FILENO)) {
        [[maybe_unused]] const auto written = write(STDERR_FILENO, "\a", 1);
    }
}

} // namespace

ULONG DosQuerySysInfo(ULONG index)
{
    using namespace std::chrono;
    switch (index) {
    case QSV_BOOT_DRIVE: return os2::BootDrive;
    case QSV_VERSION_MAJOR: return VersionMajor;
    case QSV_VERSION_MINOR: return VersionMinor;
    // The count is steady: setting the wall clock does not move it.
    case QSV_MS_COUNT: return static_cast<ULONG>(steady_clock::now().time_since_epoch() / 1ms);
    }
    return 0;
}

APIRET DosError(ULONG setting)
{
    return setting == FERR_DISABLEHARDERR ? NO_ERROR : ERROR_NOT_SUPPORTED;
}

APIRET DosBeep(ULONG frequency, ULONG milliseconds)
{
    if (frequency < LowestTone || frequency > HighestTone)
        return ERROR_INVALID_FREQUENCY;
    // One load serves both test and call, so a concurrent setSpeaker(nullptr) cannot slip between
    // them.
    if (const os2::Speaker speaker = G_speaker)
        speaker(frequency, milliseconds);
    else
        ringBell();
    return NO_ERROR;
}

void os2::setSpeaker(Speaker speaker)
{
    G_speaker = speaker;
}

// The timezone field counts minutes west of UTC: an offset of +7200 seconds gives -120. Hundredths
// are cut, not rounded, so 0.987 s gives 98.
void DosGetDateTime(DATETIME* now)
{
    using namespace std::chrono;
    constexpr int FirstYear = 1900;
    const auto time = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(time);
    std::tm local{};
    tzset();
    localtime_r(&whole, &local);

    *now = {.hours = static_cast<UCHAR>(local.tm_hour),
            .minutes = static_cast<UCHAR>(local.tm_min),
            .seconds = static_cast<UCHAR>(local.tm_sec),
            .hundredths = static_cast<UCHAR>(time.time_since_epoch() % 1s / 10ms),
            .day = static_cast<UCHAR>(local.tm_mday),
            .month = static_cast<UCHAR>(local.tm_mon + 1),
            .year = static_cast<USHORT>(local.tm_year + FirstYear),
            .timezone = static_cast<SHORT>(-seconds(local.tm_gmtoff) / 1min),
            .weekday = static_cast<UCHAR>(local.tm_wday)};
}
