/*
 * Finds blocks and attributes in tagged text and reports them as offsets and views into that text,
 * which therefore has to outlive the results. findBlock locates the opening tag, takes its end
 * from findTagEnd and lets findContent look for the matching closing tag. An attribute is found in
 * two steps: findNameEnd looks for the name, and readValue takes the value behind it. Tag ends and
 * values both rest on balancedLength, which tells a tag's own '>' from one that closes an inner
 * '<'.
 */
#include "rtl/helpers/text/tags.h"

#include "rtl/helpers/text/ascii.h"

#include <limits>

namespace tags {
namespace {

constexpr auto npos = std::string_view::npos;

/// What may stand between an attribute's name and its value.
constexpr std::string_view Filler = "\r\n =";

bool hasNameAt(std::string_view text, std::size_t at, std::string_view name)
{
    // `at` may equal the text's length but not exceed it, or substr throws. findContent therefore
    // looks for the name at + 2 only after it has seen the slash at + 1.
    return ascii::startsWithIgnoringCase(text.substr(at), name);
}

/// The offset of the first `stop`, or of the first '>' that closes no '<' of the text; else the text's length.
std::size_t balancedLength(std::string_view text, std::optional<char> stop)
{
    std::size_t depth = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // `stop` counts at any depth, and an empty one equals no character. In `a<b>c>d` the
        // result is 5, as the '>' at 3 closes the inner '<'.
        if (text[at] == stop || (text[at] == '>' && depth-- == 0))
            return at;
        if (text[at] == '<')
            ++depth;
    }
    return text.size();
}

Status findContent(std::string_view text, std::string_view name, Block& block)
{
    std::size_t depth = 0;
    for (auto at = text.find('<', block.contentOffset); at != npos; at = text.find('<', at)) {
        // An inner block of the same name raises the depth to 1; its closing tag only lowers that
        // to 0, and the next closing tag ends the content.
        if (hasNameAt(text, at + 1, name)) {
            ++depth;
        } else if (hasNameAt(text, at + 1, "/") && hasNameAt(text, at + 2, name) && depth-- == 0) {
            block.content = text.substr(block.contentOffset, at - block.contentOffset);
            block.next = at + 1 + name.size();
            return Status::Found;
        }
        // Steps over the whole tag, so that a '<' within its attributes is not taken for a tag.
        at = findTagEnd(text, at);
        if (at == npos)
            return Status::NotFound;
    }
    return Status::NoClosingTag;
}

/// The offset behind the attribute's name, or npos. `from` must lie outside any quoted value.
std::size_t findNameEnd(std::string_view tag, std::string_view name, QuotedValues quoted, std::size_t from)
{
    for (auto at = from; at < tag.size(); ++at) {
        if (tag[at] == ' ' && hasNameAt(tag, at + 1, name)) {
            const auto end = at + 1 + name.size();
            // The name must end here, so WIDTH is not found in WIDTHS=5. The size is tested first
            // because `end` may lie at the tag's end.
            if (end == tag.size() || tag[end] == '>' || ascii::isOneOf(tag[end], Filler))
                return end;
        }
        // A quote in the middle of a word, as in SIZE=3.5", opens nothing.
        if (quoted == QuotedValues::Skipped && tag[at] == '"' && at > 0 && ascii::isOneOf(tag[at - 1], Filler)) {
            at = tag.find('"', at + 1);
            if (at == npos)
                break;
        }
    }
    return npos;
}

Attribute readValue(std::string_view tag, std::size_t nameEnd)
{
    // A name at the very end of the tag gives npos, and the tag's length then makes the value
    // empty.
    const auto offset = std::min(tag.find_first_not_of(Filler, nameEnd), tag.size());
    const auto value = tag.substr(offset);
    if (value.starts_with('"'))
        return {offset, value.substr(1, balancedLength(value.substr(1), '"')), std::nullopt};
    // With `=50%>` behind the name, the text is 50% and the number 50; a quoted value never gets a
    // number.
    return {offset, value.substr(0, balancedLength(value, ' ')), leadingNumber(value)};
}

} // namespace

std::optional<LONG> leadingNumber(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || !ascii::isDigit(text.front()))
        return std::nullopt;

    // Clamping after each digit keeps the product far below the 64-bit limit, so a long run of
    // digits ends at the limit of LONG: 99999999999 gives 2147483647.
    const std::int64_t limit = std::int64_t{std::numeric_limits<LONG>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; !text.empty() && ascii::isDigit(text.front()); text.remove_prefix(1))
        magnitude = std::min(magnitude * 10 + (text.front() - '0'), limit);
    return static_cast<LONG>(negative ? -magnitude : magnitude);
}

Block findBlock(std::string_view text, std::string_view name, std::size_t from)
{
    Block block;
    auto open = text.find('<', from);
    while (open != npos && !hasNameAt(text, open + 1, name))
        open = text.find('<', open + 1);
    if (open == npos)
        return block;

    block.tagOffset = open;
    const auto close = findTagEnd(text, open);
    if (close == npos) {
        // The tag stays empty here, which is how strhGetBlock knows that there is nothing to copy.
        block.status = Status::NoTagEnd;
        return block;
    }
    block.tag = text.substr(open, close - open);
    block.contentOffset = close + 1;
    block.status = findContent(text, name, block);
    return block;
}

std::size_t findTagEnd(std::string_view text, std::size_t open)
{
    if (open >= text.size())
        return npos;
    const auto end = open + 1 + balancedLength(text.substr(open + 1), std::nullopt);
    // balancedLength gives the full length when nothing closes the tag, which puts `end` at the
    // text's size.
    return end < text.size() ? end : npos;
}

std::optional<Attribute> findAttribute(std::string_view tag, std::string_view name, QuotedValues quoted)
{
    const auto nameEnd = findNameEnd(tag, name, quoted, 0);
    return nameEnd == npos ? std::nullopt : std::optional(readValue(tag, nameEnd));
}

std::vector<Attribute> findAttributes(std::string_view tag, std::string_view name, QuotedValues quoted)
{
    std::vector<Attribute> found;
    // Goes on from the name's end, not the value's. With quotes skipped, that place lies outside
    // any quoted value, as findNameEnd requires, and a space there may introduce the next
    // attribute.
    for (auto end = findNameEnd(tag, name, quoted, 0); end != npos; end = findNameEnd(tag, name, quoted, end))
        found.push_back(readValue(tag, end));
    return found;
}

} // namespace tags
