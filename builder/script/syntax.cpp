#include "builder/script/syntax.h"

#include "rtl/helpers/text/strh.h"
#include "rtl/helpers/text/tags.h"

#include <algorithm>
#include <cstring>

ULONG decimalLength(LONG number)
{
    return std::to_string(number).size();
}

namespace syntax {
namespace {

constexpr PCSZ BeforeWord = "\r\n ()/\\-,.";
constexpr PCSZ BehindWord = "\r\n ()/\\-,.:;";

std::optional<tags::Attribute> findAttribute(PCSZ text, PCSZ name)
{
    // A title such as "What the tool requires" must not pass for an attribute.
    return text ? tags::findAttribute(text, name, tags::QuotedValues::Skipped) : std::nullopt;
}

/// Moves on, but not beyond the end of the text.
PCSZ advance(PCSZ position, std::size_t distance)
{
    for (; distance > 0 && *position; --distance)
        ++position;
    return position;
}

} // namespace

std::string attribute(PCSZ name, std::string_view value, bool withName)
{
    return (withName ? std::string(name) + '=' : "").append(value);
}

std::string quotedAttribute(PCSZ name, std::string_view value, bool withName)
{
    return withName ? attribute(name, '"' + std::string(value) + '"', true) : std::string(value);
}

Layout block(PCSZ name, std::string_view attributes, Layout content, bool withName)
{
    if (!withName)
        return content;
    return std::string("<").append(name).append(attributes).append(">") + content + ("</" + std::string(name) + '>');
}

Layout nested(Layout text)
{
    if (!text.empty())
        text.indent('\t');
    return text + "\n";
}

std::optional<Text> findText(PCSZ text, PCSZ name)
{
    const auto found = findAttribute(text, name);
    if (!found || found->text.empty())
        return std::nullopt;
    return Text{found->text, advance(found->text.data(), found->text.size() + 1)};
}

std::optional<Number> findNumber(PCSZ text, PCSZ name)
{
    const auto found = findAttribute(text, name);
    if (!found || !found->number)
        return std::nullopt;
    return Number{static_cast<USHORT>(*found->number), advance(text + found->offset, decimalLength(*found->number))};
}

std::optional<Block> findBlock(PCSZ text, PCSZ name)
{
    const auto found = text ? tags::findBlock(text, name) : tags::Block{};
    if (!found)
        return std::nullopt;
    const PCSZ inClosingTag = text + found.next;
    return Block{std::string(found.tag), std::string(found.content),
                 advance(inClosingTag, std::strcspn(inClosingTag, ">") + 1)};
}

std::optional<USHORT> findChoice(PCSZ text, PCSZ name, std::span<const std::string_view> words)
{
    const auto found = findText(text, name);
    const auto word = found ? std::ranges::find(words, found->value) : words.end();
    return word == words.end() ? std::nullopt : std::optional<USHORT>(word - words.begin());
}

bool hasWord(PCSZ text, PCSZ word)
{
    return text && strhFindWord(text, word, BeforeWord, BehindWord);
}

std::optional<std::string_view> takeUntil(std::string_view& text, char separator, std::size_t from)
{
    const auto at = text.find(separator, from);
    if (at == text.npos)
        return std::nullopt;
    const auto part = text.substr(0, at);
    text.remove_prefix(at + 1);
    return part;
}

std::string_view withoutLeadingBlanks(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string_view withoutTrailingBlanks(std::string_view text)
{
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

} // namespace syntax
