/*
 * Writes numbers with separators, sizes with a unit, and bytes as a hex dump. Integers and
 * floating-point numbers alike go through strh::thousands, which returns a string; the wrappers
 * copy it into a buffer that must be large enough, as its size is not passed.
 */
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/text/strh.h"

#include <os2/format.h>

#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t DigitsPerGroup = 3;
constexpr std::size_t BytesPerDumpLine = 8;

std::string dumpLine(ULONG offset, std::string_view bytes, ULONG indent)
{
    std::string hex(indent, ' ');
    std::string characters(BytesPerDumpLine + 1, ' ');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast, a negative char would be widened with its sign and print as eight
        // digits.
        hex += os2::format("%02X ", static_cast<UCHAR>(bytes[i]));
        characters[i] = bytes[i] >= ' ' && bytes[i] <= '~' ? bytes[i] : '.';
    }
    // Three blanks for each absent byte keep the character column in line on a short last line.
    for (auto i = bytes.size(); i < BytesPerDumpLine; ++i)
        hex += "   ";
    return os2::format("%04X:  %s  %s\n", offset, hex.c_str(), characters.c_str());
}

} // namespace

std::string strh::thousands(double number, char separator)
{
    auto text = os2::format("%.0f", std::floor(number));
    // A minus sign must not count: -123456 has 6 digits and becomes -123,456, not -,123,456.
    const std::size_t digits = std::ranges::count_if(text, ascii::isDigit);
    const auto end = text.size();
    // Works from the right, so an insertion leaves the places further left valid: 1234567 turns
    // into 1234,567 and then 1,234,567.
    for (auto grouped = DigitsPerGroup; separator && grouped < digits; grouped += DigitsPerGroup)
        text.insert(end - grouped, 1, separator);
    return text;
}

PSZ strhThousandsULong(PSZ buffer, ULONG number, char separator)
{
    return strhThousandsDouble(buffer, number, separator);
}

PSZ strhThousandsDouble(PSZ buffer, double number, char separator)
{
    return std::strcpy(buffer, strh::thousands(number, separator).c_str());
}

PSZ strhFormatSize(PSZ buffer, double number, PCSZ unit, char separator)
{
    const auto text = number < 100    ? os2::format("%.2f", number)
                      : number < 1000 ? os2::format("%.1f", number)
                                      : strh::thousands(number, separator);
    return std::strcpy(buffer, (text + unit).c_str());
}

PSZ strhHexDump(const void* data, ULONG size, ULONG indent)
{
    if (size == 0 && indent == 0)
        return nullptr;
    const std::string_view bytes(static_cast<PCSZ>(data), size);
    std::string dump;
    for (std::size_t offset = 0; offset < size; offset += BytesPerDumpLine)
        dump += dumpLine(offset, bytes.substr(offset, BytesPerDumpLine), indent);
    return heap::copy(dump);
}
