/*
 * Takes statements of the form KEY=a;b;c apart and builds edited copies; no function here changes
 * its input. keyOf and valueOf split a line at its first equals sign, and fieldsOf cuts the value
 * into views on which the comparing, adding and removing functions work. Adding and removing match
 * entries without regard to case or surrounding blanks, whereas sameEntries compares their exact
 * text. addEntries and removeEntries return an Edit whose effective statement names just what
 * changed.
 */
#include "installer/config/statement.h"

#include "rtl/helpers/text/ascii.h"

#include <os2/codepages.h>

#include <vector>

namespace statement {
namespace {

constexpr std::size_t npos = std::string_view::npos;

/// The fields between the semicolons of the value, as views into the line.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::string_view rest = valueOf(line).value_or(""); !rest.empty();) {
        const std::string_view field = rest.substr(0, rest.find(';'));
        // The last field has no semicolon behind it; without the minimum this would step one past
        // the end.
        rest.remove_prefix(std::min(field.size() + 1, rest.size()));
        if (!trim(field).empty())
            fields.push_back(field);
    }
    return fields;
}

// The field comes back untrimmed, so that removeEntries can take its position and full length,
// blanks included, from the view.
std::optional<std::string_view> findField(std::string_view line, std::string_view entry)
{
    for (const std::string_view field : fieldsOf(line))
        if (os2::equalIgnoringCase(trim(field), trim(entry)))
            return field;
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& entries)
{
    std::string text;
    for (const auto& entry : entries)
        text += (text.empty() ? "" : ";") + entry;
    return text;
}

/// The statement with these entries; as it was written when they are all of its own.
BSString withEntries(std::string_view statement, const std::vector<std::string>& entries)
{
    // Keeps what joining would lose, such as a trailing semicolon: PATH=A;B; with both entries
    // stays as it is, whereas A alone gives PATH=A.
    if (std::ranges::equal(entries, fieldsOf(statement)))
        return statement;
    return std::string(keyOf(statement)) + '=' + joined(entries);
}

/// Cuts a piece out of a line, with the separator behind it or else the one before it.
BSString without(std::string_view line, std::size_t begin, std::size_t length, std::string_view separators)
{
    if (begin + length < line.size() && ascii::isOneOf(line[begin + length], separators))
        return std::string(line).erase(begin, length + 1);
    // Reads the character before the piece, so begin must be at least 1. Cutting B from PATH=A;B
    // takes the semicolon before it and leaves PATH=A.
    if (ascii::isOneOf(line[begin - 1], separators))
        return std::string(line).erase(begin - 1, length + 1);
    return std::string(line).erase(begin, length);
}

} // namespace

std::string_view keyOf(std::string_view line)
{
    return line.substr(0, line.find('='));
}

std::optional<std::string_view> valueOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return equals == npos ? std::nullopt : std::optional(line.substr(equals + 1));
}

bool hasEntries(std::string_view line)
{
    return !fieldsOf(line).empty();
}

bool hasKeyOf(std::string_view line, std::string_view statement)
{
    const std::string_view key = valueOf(statement) ? trimRight(keyOf(statement)) : statement;
    if (key.empty() || !ascii::startsWithIgnoringCase(line, key))
        return false;
    const std::string_view rest = line.substr(key.size());
    // PATH = A and PATH A both fit the statement PATH=B, but PATHS=A does not, since an S is left
    // before the equals sign.
    return !valueOf(statement) || trim(keyOf(rest)).empty() || (rest.starts_with(' ') && !valueOf(rest));
}

bool sameEntries(std::string_view a, std::string_view b)
{
    return a == b ||
           (valueOf(a) && valueOf(b) && keyOf(a) == keyOf(b) && std::ranges::is_permutation(fieldsOf(a), fieldsOf(b)));
}

std::optional<Edit> addEntries(std::string_view line, std::string_view statement, Side side)
{
    std::vector<std::string> missing;
    for (const std::string_view entry : fieldsOf(statement))
        if (!findField(line, entry))
            missing.emplace_back(entry);
    if (missing.empty())
        return std::nullopt;

    const BSString effective = withEntries(statement, missing);
    const std::string key(keyOf(line)), old(valueOf(line).value_or(""));
    if (side == Side::Left)
        return Edit{key + '=' + joined(missing) + ';' + old, effective};
    // Adding B to PATH=A; gives PATH=A;B, without a doubled semicolon.
    const bool separated = trim(old).empty() || trimRight(old).ends_with(';');
    return Edit{key + '=' + old + (separated ? "" : ";") + std::string(*valueOf(effective)), effective};
}

std::optional<Edit> removeEntries(std::string_view line, std::string_view statement)
{
    BSString rest = line;
    std::vector<std::string> removed;
    for (const std::string_view entry : fieldsOf(statement))
        if (const auto field = findField(rest, entry)) {
            // Copied before rest is assigned, because the view points into rest.
            removed.emplace_back(*field);
            rest = without(rest, field->data() - rest.data(), field->size(), ";");
        }
    return removed.empty() ? std::nullopt : std::optional(Edit{rest, withEntries(statement, removed)});
}

std::optional<BSString> removeWord(std::string_view line, std::string_view statement)
{
    const BSString word = os2::upperCase(trim(valueOf(statement).value_or("")));
    const BSString value = os2::upperCase(valueOf(line).value_or(""));
    const std::size_t at = value.findWord(word, 0, " ,;", " ,;");
    if (at == npos)
        return std::nullopt;
    // The difference in size is where the value starts, which relies on upper-casing keeping the
    // length. Taking BB from RUN=AA,BB,CC gives 12 - 8 + 3 = 7, and the comma behind the word goes
    // with it.
    return without(line, line.size() - value.size() + at, word.size(), " ,");
}

} // namespace statement
