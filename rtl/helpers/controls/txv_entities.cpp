#include "rtl/helpers/controls/txv_entities.h"

#include "rtl/helpers/text/ascii.h"

namespace txv {
namespace {

constexpr std::pair<std::string_view, char> MarkupNames[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}};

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

/// The decimal number that the text begins with, modulo 256.
char byteOfNumber(std::string_view text)
{
    const bool negative = text.starts_with('-');
    text.remove_prefix(negative || text.starts_with('+'));
    unsigned value = 0;
    for (; !text.empty() && ascii::isDigit(text.front()); text.remove_prefix(1))
        value = value * 10 + (text.front() - '0');
    return static_cast<char>(negative ? -value : value);
}

} // namespace

std::optional<char> entityValue(std::string_view name)
{
    if (name.starts_with('#'))
        return byteOfNumber(name.substr(1));
    for (const auto& [markupName, value] : MarkupNames)
        if (name == markupName)
            return value;
    if (const auto* found = std::ranges::find(LatinNames, name); found != std::end(LatinNames))
        return static_cast<char>(FirstLatinCode + (found - LatinNames));
    return std::nullopt;
}

} // namespace txv
