#pragma once
/// Text inside the programs is 8-bit; at the edges it becomes UTF-8.

#include <os2/types.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace os2 {

/// The code page of file names, arguments, the environment and the console.
constexpr ULONG SystemCodePage = 850;
/// UTF-8, which WinCpTranslateString takes as a source.
constexpr ULONG Utf8CodePage = 1208;

class CodePage {
public:
    /// Returns the single-byte code page with this number, or null when the host does not have it.
    static const CodePage* find(ULONG number);
    static const CodePage& system();

    char32_t toUnicode(char byte) const { return m_characters[static_cast<UCHAR>(byte)]; }
    std::optional<char> fromUnicode(char32_t character) const;

    std::string toUtf8(std::string_view text) const;
    /// Gives nothing when the code page cannot express the text.
    std::optional<std::string> fromUtf8(std::string_view utf8) const;
    /// Writes '?' for what the code page cannot express.
    std::string fromUtf8Lossy(std::string_view utf8) const;

private:
    bool load(ULONG number);
    std::string convert(std::string_view utf8, bool& complete) const;

    std::array<char32_t, 256> m_characters{};
};

/// Upper case in the system code page, accented letters included: the form in which names are compared.
std::string upperCase(std::string_view text);
char upperCase(char byte);
bool equalIgnoringCase(std::string_view a, std::string_view b);

} // namespace os2
