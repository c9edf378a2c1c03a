#pragma once
/// What the details view shows of a record's fields.

#include <os2/container.h>

#include <span>
#include <string>

namespace os2::pm {

/// Writes numbers, dates and times as the user's profile asks.
class NationalFormat {
public:
    NationalFormat();

    /// The field of the type in `flags` (CFA_*) that starts the bytes. Empty when they are too few, and for an icon.
    std::string fieldText(ULONG flags, std::span<const std::byte> bytes) const;

private:
    std::string number(ULONG value) const;
    std::string date(CDATE value) const;
    std::string time(CTIME value) const;

    LONG m_dateOrder;
    bool m_24Hours;
    std::string m_dateSeparator;
    std::string m_timeSeparator;
    std::string m_thousandsSeparator;
    std::string m_morning;
    std::string m_afternoon;
};

/// NULLHANDLE unless the field is an icon.
HPOINTER fieldIcon(ULONG flags, std::span<const std::byte> bytes);

} // namespace os2::pm
