/*
 * Takes formatting escapes out of a text. readEscape reads one from the front and leaves its
 * argument as a view into the caller's text, and number turns the argument's digits into a value.
 * withoutEscapes alternates plain runs with calls of readEscape until none can be read.
 */
#include "rtl/helpers/controls/txv_escapes.h"

#include "rtl/helpers/text/ascii.h"

#include <charconv>

namespace txv {
namespace {

/// The escape byte and the code.
constexpr std::size_t HeadLength = 2;

std::size_t argumentLength(Code code)
{
    switch (code) {
    case Code::ToLeftMargin: return 0;
    case Code::Family:
    case Code::PointSize: return 3;
    case Code::Link:
    case Code::LeftMargin:
    case Code::FirstLineOffset:
    case Code::SpaceBefore:
    case Code::SpaceAfter: return 4;
    default: return 1;
    }
}

} // namespace

LONG Escape::number(int base) const
{
    // from_chars takes no plus sign, so one is skipped: "+012" gives 12.
    const std::string_view digits = argument.substr(argument.starts_with('+'));
    LONG value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return value;
}

std::optional<Escape> readEscape(std::string_view text)
{
    if (text.size() < HeadLength)
        return std::nullopt;
    Code code{text[1]};
    text.remove_prefix(HeadLength);
    if (code == Code::Anchor) {
        if (const auto end = text.find(EscapeByte); end != text.npos)
            return Escape{code, text.substr(0, end), HeadLength + end + 1};
        // An anchor without an end counts as an unknown code with one byte of argument, so the
        // text after it still reads.
        code = Code::None;
    }
    const std::size_t length = argumentLength(code);
    if (text.size() < length)
        return std::nullopt;
    return Escape{code, text.substr(0, length), HeadLength + length};
}

std::string withoutEscapes(std::string_view text)
{
    std::string plain;
    while (true) {
        const std::string_view run = text.substr(0, text.find(EscapeByte));
        plain += run;
        // With no escape byte left the rest is empty, which ends the loop.
        const auto escape = readEscape(text.substr(run.size()));
        if (!escape)
            return plain;
        text.remove_prefix(run.size() + escape->length);
        if (escape->code == Code::Bullet)
            plain += '*';
        else if (escape->code == Code::ToLeftMargin && !plain.empty() && !ascii::isOneOf(plain.back(), " \r\n"))
            plain += ' ';
    }
}

} // namespace txv
