#pragma once

#include <os2/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace txv {

/// The character for what stands between the '&' and the ';' of an HTML character reference, in Unicode: a name's
/// code in ISO 8859-1, or a number ("#233", "#xE9"), U+FFFD for a number that is no character. Nothing for an unknown
/// name.
std::optional<char32_t> entityValue(std::string_view name);

/// Writes characters of Unicode in the code page in which the calling thread's windows show text.
class ShownCharacters {
public:
    /// '?' for a character that the code page lacks.
    char operator()(char32_t character);

private:
    /// Those of ISO 8859-1, made at the first character, since most texts have none.
    std::string m_bytes;
    ULONG m_codePage = 0;
};

} // namespace txv
