#include "rtl/helpers/controls/txv_entities.h"

#include "rtl/helpers/text/ascii.h"

#include <os2/codepages.h>
#include <os2/messages.h>

namespace txv {
namespace {

constexpr ULONG Latin1CodePage = 819;
constexpr std::size_t ByteValues = 256;

constexpr std::pair<std::string_view, char32_t> MarkupNames[] = {
    {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}};

/// In the order of their codes, from this one to 255.
constexpr int FirstLatinCode = 160;
constexpr std::string_view LatinNames[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
static_assert(FirstLatinCode + std::size(LatinNames) == 256);

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t LastCharacter = 0x10FFFF;

/// The value of a digit in this base, or nothing.
std::optional<unsigned> digitValue(char c, unsigned base)
{
    const unsigned value = ascii::isDigit(c) ? c - '0' : ascii::isLetter(c) ? ascii::upper(c) - 'A' + 10 : base;
    return value < base ? std::optional(value) : std::nullopt;
}

/// The character whose number the text begins with: decimal, or hexadecimal behind an 'x' or 'X'. Reading stops at
/// the first byte that is no digit; a number that names no character gives U+FFFD.
char32_t characterOfNumber(std::string_view text)
{
    const bool hexadecimal = text.starts_with('x') || text.starts_with('X');
    const bool negative = !hexadecimal && text.starts_with('-');
    text.remove_prefix(hexadecimal || negative || text.starts_with('+'));
    const unsigned base = hexadecimal ? 16 : 10;
    // Held just above the last character, so that no number of digits can overflow it.
    char32_t value = 0;
    for (; !text.empty(); text.remove_prefix(1)) {
        const auto digit = digitValue(text.front(), base);
        if (!digit)
            break;
        value = std::min<char32_t>(value * base + *digit, LastCharacter + 1);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return negative || value == 0 || value > LastCharacter || surrogate ? ReplacementCharacter : value;
}

/// A character of Unicode in UTF-8.
std::string utf8(char32_t c)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80)
        return {byte(c)};
    if (c < 0x800)
        return {byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F))};
    if (c < 0x10000)
        return {byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))};
    return {byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))};
}

} // namespace

std::optional<char32_t> entityValue(std::string_view name)
{
    if (name.starts_with('#'))
        return characterOfNumber(name.substr(1));
    for (const auto& [markupName, value] : MarkupNames)
        if (name == markupName)
            return value;
    if (const auto* found = std::ranges::find(LatinNames, name); found != std::end(LatinNames))
        return FirstLatinCode + (found - LatinNames);
    return std::nullopt;
}

char ShownCharacters::operator()(char32_t character)
{
    if (m_bytes.empty()) {
        // A thread without a queue shows text in the system's code page.
        const ULONG shown = WinQueryCp(HMQ_CURRENT);
        m_codePage = shown ? shown : os2::SystemCodePage;
        std::string all(ByteValues, '\0');
        for (std::size_t code = 0; code < ByteValues; ++code)
            all[code] = static_cast<char>(code);
        auto translated = WinCpTranslateString(Latin1CodePage, all, m_codePage);
        m_bytes = translated && translated->size() == ByteValues ? std::move(*translated) : std::move(all);
    }
    if (character < ByteValues)
        return m_bytes[character];
    if (character > LastCharacter)
        return '?';
    const auto translated = WinCpTranslateString(os2::Utf8CodePage, utf8(character), m_codePage);
    return translated && translated->size() == 1 ? translated->front() : '?';
}

} // namespace txv
