#pragma once
/// The installer's reading of tags. Unlike the strh functions it takes nothing in a quoted value for script.

#include "installer/base/bs_string.h"
#include "rtl/helpers/text/tags.h"

class FEArchive;

/// An opening tag and where it stands.
struct FEScriptTag {
    /// Throws FEFatalErrorExcpt with the archive's name and the tag's line.
    [[noreturn]] void reportError(const BSString& description) const;

    bool has(std::string_view name) const { return text(name).has_value(); }
    std::optional<BSString> text(std::string_view name) const;
    /// Reports the error when the attribute is missing or blank.
    BSString required(std::string_view name, const BSString& error) const;
    std::optional<LONG> number(std::string_view name) const;
    /// Every occurrence, from left to right.
    std::vector<BSString> all(std::string_view name) const;

    /// The archive in whose script the tag stands; for an EXTERNAL package not the one that holds the files.
    const FEArchive* script;
    std::size_t position;
    /// From the '<' up to, not including, the '>'.
    BSString attributes;
};

/// The offset of the first tag of that name, or npos. Object ids in a PCK tag, such as <MSG_FOLDER>, are no tags.
std::size_t findScriptTag(std::string_view text, std::string_view name, std::size_t from = 0);
tags::Block findScriptBlock(std::string_view text, std::string_view name, std::size_t from = 0);
