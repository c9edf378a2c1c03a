#pragma once
/// The pieces of script text that the model's writers and readers share. Every text to be read may be null.

#include "builder/script/layout.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

ULONG decimalLength(LONG number);

namespace syntax {

// Writing

/// NAME=value and NAME="value"; without the name, the value alone.
std::string attribute(PCSZ name, std::string_view value, bool withName);
std::string quotedAttribute(PCSZ name, std::string_view value, bool withName);
/// <NAME attributes>content</NAME>; without the name, the content alone. `attributes` brings its leading blank.
Layout block(PCSZ name, std::string_view attributes, Layout content, bool withName);
/// The text one level deeper, and a line feed. No text leaves an empty line.
Layout nested(Layout text);

// Reading

struct Text {
    std::string_view value;
    PCSZ behind;
};

struct Number {
    USHORT value;
    PCSZ behind;
};

struct Block {
    /// The opening tag without its '>'.
    std::string attributes;
    std::string content;
    PCSZ behind;
};

/// An empty value counts as absent.
std::optional<Text> findText(PCSZ text, PCSZ name);
std::optional<Number> findNumber(PCSZ text, PCSZ name);
std::optional<Block> findBlock(PCSZ text, PCSZ name);
/// The place among `words` of the attribute's value.
std::optional<USHORT> findChoice(PCSZ text, PCSZ name, std::span<const std::string_view> words);
/// Case matters.
bool hasWord(PCSZ text, PCSZ word);

/// Takes what stands before the first separator at or behind `from` off the text, along with the separator. Without
/// one, the text stays as it is.
std::optional<std::string_view> takeUntil(std::string_view& text, char separator, std::size_t from = 0);
std::string_view withoutLeadingBlanks(std::string_view text);
std::string_view withoutTrailingBlanks(std::string_view text);

} // namespace syntax
