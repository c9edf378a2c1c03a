/*
 * Turns the raw bytes of a record's field into text or an icon. The constructor reads the user's
 * formats from the profile once, so a change there shows only in a new NationalFormat. fieldText()
 * picks the type by flag, copies the value out of the bytes and passes it to number(), date() or
 * time().
 */
#include "platform/pm/controls/container_cells.h"

#include <os2/format.h>
#include <os2/profiles.h>

#include <cstring>

namespace os2::pm {
namespace {

constexpr PCSZ National = "PM_National";

// The values are compared with the number stored under iDate, so their order must not change.
enum DateOrder : LONG { MonthDayYear, DayMonthYear, YearMonthDay };

std::string setting(PCSZ key, std::string_view fallback)
{
    return profileString(HINI_USERPROFILE, National, key, fallback);
}

template <class T>
std::optional<T> read(std::span<const std::byte> bytes)
{
    if (bytes.size() < sizeof(T))
        return std::nullopt;
    T value;
    // Copied rather than cast, since the bytes need not be aligned for T.
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

} // namespace

NationalFormat::NationalFormat()
    : m_dateOrder(PrfQueryProfileInt(HINI_USERPROFILE, National, "iDate", MonthDayYear)),
      m_24Hours(PrfQueryProfileInt(HINI_USERPROFILE, National, "iTime", 0) != 0),
      m_dateSeparator(setting("sDate", "/")), m_timeSeparator(setting("sTime", ":")),
      m_thousandsSeparator(setting("sThousand", ",")), m_morning(setting("s1159", "AM")),
      m_afternoon(setting("s2359", "PM"))
{}

std::string NationalFormat::fieldText(ULONG flags, std::span<const std::byte> bytes) const
{
    // A type counts only if its flag is set and the bytes suffice; a null string gives empty text.
    if (const auto value = read<PCSZ>(bytes); value && flags & CFA_STRING)
        return *value ? *value : "";
    if (const auto value = read<ULONG>(bytes); value && flags & CFA_ULONG)
        return number(*value);
    if (const auto value = read<CDATE>(bytes); value && flags & CFA_DATE)
        return date(*value);
    if (const auto value = read<CTIME>(bytes); value && flags & CFA_TIME)
        return time(*value);
    return {};
}

std::string NationalFormat::number(ULONG value) const
{
    constexpr ULONG Thousand = 1000;
    if (value < Thousand)
        return std::to_string(value);
    // Groups from the right by recursion: 1234567 gives number(1234), a separator and 567. Padding
    // keeps inner zeros, so 5007 becomes 5,007 with the default separator.
    return number(value / Thousand) + m_thousandsSeparator + format("%03u", value % Thousand);
}

std::string NationalFormat::date(CDATE value) const
{
    const std::string day = format("%02d", value.day);
    const std::string month = format("%02d", value.month);
    const std::string year = format("%04d", value.year);
    const auto joined = [this](const std::string& a, const std::string& b, const std::string& c) {
        return a + m_dateSeparator + b + m_dateSeparator + c;
    };
    switch (m_dateOrder) {
    case MonthDayYear: return joined(month, day, year);
    case DayMonthYear: return joined(day, month, year);
    case YearMonthDay: return joined(year, month, day);
    // Any other number in the profile gives year, day, month.
    default: return joined(year, day, month);
    }
}

std::string NationalFormat::time(CTIME value) const
{
    constexpr int Noon = 12;
    // Maps 0 to 12, 12 to 12 and 13 to 1, so 00:05:00 is written as 12:05:00 AM with the default
    // marks.
    const int hours = m_24Hours ? value.hours : (value.hours + Noon - 1) % Noon + 1;
    const PCSZ separator = m_timeSeparator.c_str();
    const std::string clock = format("%02d%s%02d%s%02d", hours, separator, value.minutes, separator, value.seconds);
    return m_24Hours ? clock : clock + ' ' + (value.hours < Noon ? m_morning : m_afternoon);
}

HPOINTER fieldIcon(ULONG flags, std::span<const std::byte> bytes)
{
    // Too few bytes give NULLHANDLE as well.
    return flags & CFA_BITMAPORICON ? read<HPOINTER>(bytes).value_or(NULLHANDLE) : NULLHANDLE;
}

} // namespace os2::pm
