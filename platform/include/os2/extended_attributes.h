#pragma once
/// Extended attributes of files and directories. Writing one changes none of the file's times.

#include <os2/errors.h>

#include <string>
#include <vector>

/// The file cannot be understood without this attribute.
constexpr BYTE FEA_NEEDEA = 0x80;

/// By convention a value begins with its type.
constexpr USHORT EAT_BINARY = 0xFFFE;
constexpr USHORT EAT_ASCII = 0xFFFD;
constexpr USHORT EAT_MVMT = 0xFFDF;
constexpr USHORT EAT_MVST = 0xFFDE;

namespace os2 {

constexpr std::size_t MaxAttributeName = 0xFF;
constexpr std::size_t MaxAttributeValue = 0xFFFF;

struct ExtendedAttribute {
    std::string name;
    std::string value;
    BYTE flags = 0;
};

struct ExtendedAttributeList {
    /// In the order of their creation.
    std::vector<ExtendedAttribute> entries;
    /// A file gets its list with its first attribute, and keeps it when that is deleted.
    bool exists = false;
};

APIRET readExtendedAttributes(PCSZ path, ExtendedAttributeList& list);
APIRET readExtendedAttributes(HFILE file, ExtendedAttributeList& list);

/// Replaces the attribute of that name, in whatever case; an empty value deletes it. It takes the right to write the
/// file.
APIRET writeExtendedAttribute(PCSZ path, const ExtendedAttribute& attribute);
APIRET writeExtendedAttribute(HFILE file, const ExtendedAttribute& attribute);

} // namespace os2
