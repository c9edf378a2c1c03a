#pragma once

#include <optional>
#include <string_view>

namespace txv {

/// The byte for what stands between the '&' and the ';' of an HTML character reference: its code in ISO 8859-1,
/// whatever the code page. Nothing for an unknown name.
std::optional<char> entityValue(std::string_view name);

} // namespace txv
