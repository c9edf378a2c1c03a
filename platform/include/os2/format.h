#pragma once

#include <string>

namespace os2 {

/// printf into a string of whatever length it takes.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

} // namespace os2
