#pragma once
/// The parts of a CONFIG.SYS statement: KEY=entry;entry;...

#include "installer/base/bs_string.h"

#include <optional>

namespace statement {

/// The text before the first "=", or all of it.
std::string_view keyOf(std::string_view line);
/// The text behind the first "="; nothing when there is none.
std::optional<std::string_view> valueOf(std::string_view line);
bool hasEntries(std::string_view line);

/// Whether the line begins with the statement's key. Where the statement has an "=", the line's key must end there.
bool hasKeyOf(std::string_view line, std::string_view statement);

/// Whether two lines differ at most in the order of their entries, which undoing does not keep.
bool sameEntries(std::string_view a, std::string_view b);

/// What an edit makes of a line, and the statement that names just the entries that it added or removed.
struct Edit {
    BSString line;
    BSString effective;
};

enum class Side { Left, Right };

/// Adds those of the statement's entries that the line lacks. Nothing when it lacks none.
std::optional<Edit> addEntries(std::string_view line, std::string_view statement, Side side);
/// Removes those of the statement's entries that the line has, each with one separator. Nothing when it has none.
std::optional<Edit> removeEntries(std::string_view line, std::string_view statement);
/// The line without the statement's value, where that stands as a word between blanks or commas.
std::optional<BSString> removeWord(std::string_view line, std::string_view statement);

} // namespace statement
