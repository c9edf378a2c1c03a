#pragma once
/// The formatting instructions within a text view's text: the byte 0xFF, a code, and that code's argument.

#include <os2/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace txv {

constexpr char EscapeByte = '\xFF';
constexpr char ParagraphEnd = '\n';
constexpr char LineBreak = '\r';

enum class Code : char {
    /// No escape has this code.
    None = 0x00,
    Family = 0x01,          ///< 3 digits: ProportionalFamily or FixedFamily
    Bold = 0x02,            ///< On or Off
    Italic = 0x03,          ///< On or Off
    Underline = 0x04,       ///< On or Off
    StrikeOut = 0x05,       ///< On or Off
    Link = 0x06,            ///< 4 hexadecimal digits, or NoValue where the link ends
    Anchor = 0x07,          ///< a name, and EscapeByte to end it
    PointSize = 0x10,       ///< 3 digits: percent of the family's size
    LeftMargin = 0x20,      ///< 4 characters: a multiple of the point size
    FirstLineOffset = 0x21, ///< 4 characters: a multiple of the point size, usually negative
    ToLeftMargin = 0x22,    ///< no argument
    Bullet = 0x23,          ///< DiscBullet, SquareBullet or CircleBullet
    SpaceBefore = 0x30,     ///< 4 digits: pixels, or NoValue for those of the view's format
    SpaceAfter = 0x31,      ///< the same
    WordWrap = 0x32,        ///< NoWrap or Wrap
};

constexpr std::string_view On = "\x01";
constexpr std::string_view Off = "\x02";
constexpr std::string_view NoWrap = "0";
constexpr std::string_view Wrap = "1";
constexpr std::string_view NoValue = "####";

constexpr LONG ProportionalFamily = 0;
constexpr LONG FixedFamily = 1;

constexpr char DiscBullet = 1;
constexpr char SquareBullet = 2;
constexpr char CircleBullet = 3;

struct Escape {
    Code code;
    /// Of an anchor, its name.
    std::string_view argument;
    /// The bytes of the whole escape.
    std::size_t length;

    /// The number that the argument begins with; 0 when there is none.
    LONG number(int base = 10) const;
};

/// Reads the escape that the text begins with; nothing when the text ends within it.
std::optional<Escape> readEscape(std::string_view text);

/// The text as it reads without its formatting, with '*' for a bullet.
std::string withoutEscapes(std::string_view text);

} // namespace txv
