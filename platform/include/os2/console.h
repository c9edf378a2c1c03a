#pragma once
/// Standard output and standard error, for text in the system code page. Nothing is buffered.

#include <string_view>

namespace os2 {

void print(std::string_view text);
void printError(std::string_view text);

} // namespace os2
