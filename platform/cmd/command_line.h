#pragma once
/// The syntax of one line of the command processor.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cmd {

struct Redirect {
    std::string target;
    bool append = false;
};

/// The target of `2>&1`.
constexpr std::string_view SameAsOutput = "&1";

struct CommandLine {
    /// Without the redirections.
    std::string command;
    std::optional<Redirect> output;
    std::optional<Redirect> errors;
    /// Whether <, | or & stands outside quotes.
    bool hasOperator = false;
};

/// Takes a line apart before its variables are expanded, so that no value can redirect a command.
CommandLine parseCommandLine(std::string_view line);

/// Replaces %NAME% and %%, and %0 to %9 when there are `arguments`. Any other % stays.
std::string expand(std::string_view text, const std::vector<std::string>& arguments);

std::string_view skipBlanks(std::string_view text);
/// Removes the first word from the text and returns it without its quotes.
std::string takeWord(std::string_view& text);

} // namespace cmd
