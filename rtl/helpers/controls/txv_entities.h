#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace txv {

/// The byte for what stands between the '&' and the ';' of an HTML character reference: its code in ISO 8859-1.
/// Nothing for an unknown name.
std::optional<char> entityValue(std::string_view name);

/// Writes the characters of ISO 8859-1 in the code page in which the calling thread's windows show text.
class ShownCharacters {
public:
    /// '?' for a character that the code page lacks.
    char operator()(char latin1);

private:
    /// Made at the first character, since most texts have none.
    std::string m_bytes;
};

} // namespace txv
