/*
 * Builds case-blind comparison, prefix test and search on a single conversion of a to z, so they
 * agree on what counts as equal.
 */
#pragma once
/// Character classes and comparisons that know the letters A to Z only, as keywords and tag names need them.

#include <algorithm>
#include <string>
#include <string_view>

namespace ascii {

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

// Other characters, accented letters included, come back unchanged.
constexpr char upper(char c)
{
    return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool isLetter(char c)
{
    return upper(c) >= 'A' && upper(c) <= 'Z';
}

constexpr bool isOneOf(char c, std::string_view set)
{
    return set.find(c) != std::string_view::npos;
}

inline std::string upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = upper(c);
    return result;
}

constexpr bool sameIgnoringCase(char a, char b)
{
    return upper(a) == upper(b);
}

// Both ends are passed, so texts of different length are unequal.
constexpr bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameIgnoringCase);
}

// A text shorter than the prefix is compared whole and fails on its length.
constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return equalIgnoringCase(text.substr(0, prefix.size()), prefix);
}

/// Like std::string_view::find.
constexpr std::size_t findIgnoringCase(std::string_view text, std::string_view wanted, std::size_t from = 0)
{
    // The end position is tried too, so an empty text is found even there.
    for (std::size_t at = from; at <= text.size(); ++at)
        if (startsWithIgnoringCase(text.substr(at), wanted))
            return at;
    return std::string_view::npos;
}

} // namespace ascii
