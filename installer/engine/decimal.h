#pragma once

#include "installer/base/bs_string.h"

#include <charconv>
#include <limits>
#include <optional>

/// Takes an unsigned decimal number, and the blanks before it, off the front of the text. One that is too large
/// becomes the largest that fits.
inline std::optional<ULONG> takeDecimal(std::string_view& text)
{
    text = trimLeft(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    ULONG number = std::numeric_limits<ULONG>::max();
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    text = {end, text.end()};
    return error == std::errc::invalid_argument ? std::nullopt : std::optional(number);
}

/// 0 when the text does not begin with a number.
inline ULONG leadingDecimal(std::string_view text)
{
    return takeDecimal(text).value_or(0);
}
