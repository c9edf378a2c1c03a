#pragma once
/// With no display nobody can answer a window, so the layer prints it and answers in the user's place.

#include <os2/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os2::pm {

/// Picks the only button, or else the one that the next word of OS2_ANSWERS names, which uses that word up.
std::optional<std::size_t> chooseButton(const std::vector<std::string>& labels);

/// Writes to standard error what a window said, in the calling thread's code page, and what it was answered.
void printAnswered(std::string_view title, const std::vector<std::string>& texts, std::string_view answer);

/// Answers a dialog or main window for which the program has begun to wait. On the window's thread.
void answerWindow(HWND hwnd);

} // namespace os2::pm
