#include "platform/cmd/command_line.h"

#include <os2/codepages.h>
#include <os2/environment.h>
#include <os2/programs.h>

#include <algorithm>
#include <cctype>

namespace cmd {
namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view Operators = "<|&";

/// The position of the first of these characters outside quotes, or the text's length.
std::size_t findUnquoted(std::string_view text, std::string_view characters)
{
    bool quoted = false;
    std::size_t position = 0;
    for (; position < text.size() && (quoted || characters.find(text[position]) == text.npos); ++position)
        quoted ^= text[position] == '"';
    return position;
}

std::string_view takeUpTo(std::string_view& text, std::string_view characters)
{
    const auto taken = text.substr(0, findUnquoted(text, characters));
    text.remove_prefix(taken.size());
    return taken;
}

std::string unquoted(std::string_view word)
{
    const auto parts = os2::splitArguments(word);
    return parts.empty() ? std::string() : parts.front();
}

/// Takes a stream's number, if it stands alone, off the text before a '>'.
bool takeStream(std::string& command, char number)
{
    const bool found = command.ends_with(std::string{' ', number});
    if (found)
        command.pop_back();
    return found;
}

/// Takes what begins with '>' off the line.
Redirect takeRedirect(std::string_view& line)
{
    const bool append = line.starts_with(">>");
    line = skipBlanks(line.substr(append ? 2 : 1));
    return {unquoted(takeUpTo(line, " \t>")), append};
}

/// SET writes names in capitals, but the host's may be in any case.
std::string valueOf(std::string_view name)
{
    std::string value;
    if (DosScanEnv(os2::upperCase(name), value) == ERROR_ENVVAR_NOT_FOUND)
        DosScanEnv(name, value);
    return value;
}

/// Takes what follows a % off the text and returns what it stands for.
std::string takeReference(std::string_view& text, const std::vector<std::string>& arguments)
{
    if (!arguments.empty() && !text.empty() && std::isdigit(text.front())) {
        const std::size_t index = text.front() - '0';
        text.remove_prefix(1);
        return index < arguments.size() ? os2::quoteArgument(arguments[index]) : "";
    }
    // Two percent signs with a blank or a backslash between them belong to a path or a sentence.
    const auto end = text.find_first_of("% \t\\");
    if (end == text.npos || text[end] != '%')
        return "%";
    const auto name = text.substr(0, end);
    text.remove_prefix(end + 1);
    return name.empty() ? "%" : valueOf(name);
}

} // namespace

CommandLine parseCommandLine(std::string_view line)
{
    CommandLine parsed;
    for (parsed.command = takeUpTo(line, ">"); !line.empty(); parsed.command += takeUpTo(line, ">")) {
        const bool isErrors = !takeStream(parsed.command, '1') && takeStream(parsed.command, '2');
        parsed.command.erase(parsed.command.find_last_not_of(Blanks) + 1);
        (isErrors ? parsed.errors : parsed.output) = takeRedirect(line);
    }
    parsed.hasOperator = findUnquoted(parsed.command, Operators) < parsed.command.size();
    return parsed;
}

std::string expand(std::string_view text, const std::vector<std::string>& arguments)
{
    std::string result;
    for (std::size_t percent; (percent = text.find('%')) != text.npos;) {
        result += text.substr(0, percent);
        text.remove_prefix(percent + 1);
        result += takeReference(text, arguments);
    }
    return result += text;
}

std::string_view skipBlanks(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(Blanks), text.size()));
}

std::string takeWord(std::string_view& text)
{
    text = skipBlanks(text);
    return unquoted(takeUpTo(text, Blanks));
}

} // namespace cmd
