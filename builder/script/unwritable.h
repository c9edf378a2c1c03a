#pragma once
/// The script format has no escapes. The writers put every value into the script as it is, so some values give a
/// script that the installer rejects or misreads.

#include "builder/script/document.h"

#include <vector>

struct SCUnwritableValue {
    /// Such as "TITLE of package 2" or "README of page 1".
    std::string place;
    std::string value;
    /// Such as "a double quote".
    PCSZ obstacle;
};

/// Every attribute value with a double quote or an unmatched '<' or '>', and every text between tags that would make
/// a reader miss the end of a tag around it.
std::vector<SCUnwritableValue> findUnwritableValues(const SCDorvakTag& document);

/// Every part that the installer needs and the document lacks, and every page that the installer never shows or that
/// a Next button reaches in vain; each as a sentence that names its place.
std::vector<std::string> findMissingParts(const SCDorvakTag& document);
