#include <os2/codepages.h>

#include "platform/base/handle_table.h"

#include <os2/format.h>

#include <algorithm>
#include <bit>
#include <map>

#include <iconv.h>

namespace os2 {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

struct LoadedPages {
    std::mutex mutex;
    std::map<ULONG, std::optional<CodePage>> pages;
};

/// Takes one character off the front; a malformed sequence gives the replacement character.
char32_t takeCharacter(std::string_view& utf8)
{
    const UCHAR lead = utf8.front();
    utf8.remove_prefix(1);
    const int length = std::countl_one(lead);
    if (length == 0)
        return lead;

    char32_t character = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (utf8.empty() || (utf8.front() & 0xC0) != 0x80)
            return ReplacementCharacter;
        character = character << 6 | (utf8.front() & 0x3F);
        utf8.remove_prefix(1);
    }
    const bool shortest = (length == 2 && character >= 0x80) || (length == 3 && character >= 0x800);
    return shortest ? character : ReplacementCharacter;
}

std::array<char, 256> upperCaseTable()
{
    const CodePage& page = CodePage::system();
    std::array<char, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char byte = static_cast<char>(i);
        const char32_t c = page.toUnicode(byte);
        const bool lower = (c >= U'a' && c <= U'z') || (c >= U'à' && c <= U'þ' && c != U'÷');
        table[i] = lower ? page.fromUnicode(c - (U'a' - U'A')).value_or(byte) : byte;
    }
    return table;
}

char upper(char byte)
{
    static const auto table = upperCaseTable();
    return table[static_cast<UCHAR>(byte)];
}

} // namespace

const CodePage* CodePage::find(ULONG number)
{
    auto& loaded = host::processWide<LoadedPages>();
    const std::lock_guard lock(loaded.mutex);
    const auto [entry, isNew] = loaded.pages.try_emplace(number);
    if (CodePage page; isNew && page.load(number))
        entry->second = page;
    return entry->second ? &*entry->second : nullptr;
}

const CodePage& CodePage::system()
{
    // On a host without the conversion modules, ASCII still works.
    static const CodePage page = [] {
        if (const CodePage* found = find(SystemCodePage))
            return *found;
        CodePage ascii;
        for (char32_t c = 0; c < ascii.m_characters.size(); ++c)
            ascii.m_characters[c] = c < 0x80 ? c : ReplacementCharacter;
        return ascii;
    }();
    return page;
}

bool CodePage::load(ULONG number)
{
    const iconv_t converter = iconv_open("UTF-32LE", format("CP%03u", number).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;

    bool singleByte = true;
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        char byte = static_cast<char>(i);
        char* in = &byte;
        auto* out = reinterpret_cast<char*>(&m_characters[i]);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof(char32_t);
        m_characters[i] = ReplacementCharacter;
        if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) && errno == EINVAL)
            singleByte = false;
        iconv(converter, nullptr, nullptr, &out, &outLeft);
    }
    iconv_close(converter);
    return singleByte;
}

std::optional<char> CodePage::fromUnicode(char32_t character) const
{
    if (character < m_characters.size() && m_characters[character] == character)
        return static_cast<char>(character);
    const auto found = std::ranges::find(m_characters, character);
    if (found == m_characters.end() || character == ReplacementCharacter)
        return std::nullopt;
    return static_cast<char>(found - m_characters.begin());
}

std::string CodePage::toUtf8(std::string_view text) const
{
    std::string utf8;
    utf8.reserve(text.size());
    for (const char byte : text) {
        const char32_t c = toUnicode(byte);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
            continue;
        }
        if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | c >> 6);
        } else {
            utf8 += static_cast<char>(0xE0 | c >> 12);
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        }
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return utf8;
}

std::string CodePage::convert(std::string_view utf8, bool& complete) const
{
    std::string text;
    text.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto byte = fromUnicode(takeCharacter(utf8));
        complete = complete && byte;
        text += byte.value_or('?');
    }
    return text;
}

std::optional<std::string> CodePage::fromUtf8(std::string_view utf8) const
{
    bool complete = true;
    std::string text = convert(utf8, complete);
    return complete ? std::optional(std::move(text)) : std::nullopt;
}

std::string CodePage::fromUtf8Lossy(std::string_view utf8) const
{
    bool complete = true;
    return convert(utf8, complete);
}

std::string upperCase(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), upper);
    return result;
}

char upperCase(char byte)
{
    return upper(byte);
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, upper, upper);
}

} // namespace os2
