#pragma once
/// Blocks and attributes of an installation script. Names match without regard to case; every view that comes back
/// points into the text that was given.

#include <os2/types.h>

#include <optional>
#include <string_view>
#include <vector>

namespace tags {

/// The numbers are the results of strhGetBlock.
enum class Status : ULONG {
    Found = 0,
    NotFound = 1, ///< also when a '<' inside the block is never closed
    NoClosingTag = 2,
    NoTagEnd = 3,
};

struct Block {
    Status status = Status::NotFound;
    /// The opening tag from its '<' up to, not including, its '>'; empty when there is no whole one.
    std::string_view tag;
    /// Set whenever the opening tag begins somewhere.
    std::size_t tagOffset = 0;
    /// Set along with `tag`.
    std::size_t contentOffset = 0;
    std::string_view content;
    /// Where to look for the next block: inside the closing tag.
    std::size_t next = 0;

    explicit operator bool() const { return status == Status::Found; }
};

/// The first block at or behind `from` whose tag begins with `name`, so PAGE also finds <PAGES>. Blocks may nest.
Block findBlock(std::string_view text, std::string_view name, std::size_t from = 0);

/// The offset of the '>' that balances the '<' at `open`, or npos.
std::size_t findTagEnd(std::string_view text, std::size_t open);

/// The decimal number behind any white space and a sign; one out of range becomes the nearest that fits.
std::optional<LONG> leadingNumber(std::string_view text);

/// Whether a word inside another attribute's quoted value can be taken for an attribute.
enum class QuotedValues { Searched, Skipped };

struct Attribute {
    /// Of the value within the tag, at its opening quote if it has one.
    std::size_t offset;
    /// Without quotes. It ends at the closing quote, unquoted at a space, and either way at an unmatched '>'.
    std::string_view text;
    /// The number that an unquoted value begins with.
    std::optional<LONG> number;
};

/// Only a space introduces an attribute. For one that has no value, only its presence means something.
std::optional<Attribute> findAttribute(std::string_view tag, std::string_view name, QuotedValues quoted);
/// Every occurrence, from left to right.
std::vector<Attribute> findAttributes(std::string_view tag, std::string_view name, QuotedValues quoted);

} // namespace tags
