#include "rtl/helpers/controls/txv_entities.h"

#include "rtl/helpers/text/ascii.h"

#include <os2/codepages.h>
#include <os2/messages.h>

namespace txv {
namespace {

constexpr ULONG Latin1CodePage = 819;
constexpr std::size_t ByteValues = 256;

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

char ShownCharacters::operator()(char latin1)
{
    if (m_bytes.empty()) {
        std::string all(ByteValues, '\0');
        for (std::size_t code = 0; code < ByteValues; ++code)
            all[code] = static_cast<char>(code);
        // A thread without a queue shows text in the system's code page.
        const ULONG shown = WinQueryCp(HMQ_CURRENT);
        auto translated = WinCpTranslateString(Latin1CodePage, all, shown ? shown : os2::SystemCodePage);
        m_bytes = translated && translated->size() == ByteValues ? std::move(*translated) : std::move(all);
    }
    return m_bytes[static_cast<UCHAR>(latin1)];
}

} // namespace txv
