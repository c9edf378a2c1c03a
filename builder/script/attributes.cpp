/*
 * Converts single attributes between their members and the text of a script. The quoted ones share
 * SCQuotedAttr's write and parse, which leave the value itself to writeValue and readValue; the
 * others do both steps themselves. Required attributes report what is missing through SCReading,
 * while optional ones return null or the text itself. Finding and quoting is left to the functions
 * in `syntax`.
 */
#include "builder/script/attributes.h"

#include "builder/script/syntax.h"
#include "rtl/helpers/text/tags.h"

#include <os2/format.h>

namespace {

constexpr PCSZ IndexName = "INDEX";
constexpr PCSZ VersionName = "VERSION";
constexpr PCSZ OsName = "OS";
constexpr PCSZ CodepageName = "CODEPAGE";
constexpr PCSZ ExpandedWord = "EXPANDED";

// Indexed by SCOs, so the order must match the enumerators.
constexpr std::string_view OsWords[] = {"OS2_2X", "OS2_3X", "OS2_4X"};

// The order here is the order in which the words are written: a mask of 5 gives `BASE SELECT`.
constexpr std::pair<ULONG, PCSZ> FlagWords[] = {
    {SCKeywords::Base, "BASE"},
    {SCKeywords::Fixed, "FIXED"},
    {SCKeywords::Select, "SELECT"},
    {SCKeywords::NoDeselect, "NODESELECT"},
};

// Leaves `number` as it was when the attribute is missing.
PCSZ readNumber(PCSZ text, PCSZ name, USHORT& number)
{
    const auto found = syntax::findNumber(text, name);
    if (!found)
        return nullptr;
    number = found->value;
    return found->behind;
}

} // namespace

std::string SCQuotedAttr::write(bool withName) const
{
    const auto value = writeValue();
    return value ? syntax::quotedAttribute(m_name, *value, withName) : "";
}

PCSZ SCQuotedAttr::parse(PCSZ text, SCParseErrors* errors, ULONG callerNumber)
{
    const SCReading reading{text, errors, callerNumber};
    const auto found = syntax::findText(text, m_name);
    // A missing attribute and a bad value end the same way: the error goes to `fail`, whose result
    // the caller receives.
    const auto error = found ? readValue(found->value, reading) : m_missing;
    return error ? reading.fail(*error) : found->behind;
}

std::optional<std::string> SCIdentifierAttr::writeValue() const
{
    // There is a value even when nothing was set; it is then `\\\0\0\0`.
    return *m_vendor + '\\' + *m_application + '\\' + *m_package +
           os2::format("\\%u\\%u\\%u", m_major, m_minor, m_revision);
}

std::optional<SCErrorCode> SCIdentifierAttr::readValue(std::string_view value, const SCReading&)
{
    // Moves the text before the next backslash into `field` and cuts it off `value`. Without a
    // backslash, `field` keeps its old content, so `V\A` stores the vendor alone.
    const auto take = [&](auto& field) {
        const auto part = syntax::takeUntil(value, '\\');
        if (part)
            field = *part;
        return part.has_value();
    };
    std::string_view major;
    if (!take(m_vendor))
        return SCErrorCode::RequiresNoBackslash;
    if (!take(m_application))
        return SCErrorCode::RequiresNoSecondBackslash;
    if (!take(m_package))
        return SCErrorCode::RequiresNoThirdBackslash;
    if (!take(major))
        return SCErrorCode::RequiresNoFourthBackslash;

    // A part without a number repeats the one before it.
    m_major = tags::leadingNumber(major).value_or(0);
    // From `V\A\P\2\1\3`, `1\3` is left here, which gives minor 1 and revision 3. From
    // `V\A\P\2\1`, `1` is left without a backslash: it is the minor, and the absent revision
    // becomes 0. In `V\A\P\2\x\y` neither part has a number, so both become 2.
    const auto minor = syntax::takeUntil(value, '\\');
    m_minor = tags::leadingNumber(minor.value_or(value)).value_or(m_major);
    m_revision = minor && !value.empty() ? tags::leadingNumber(value).value_or(m_minor) : 0;
    return std::nullopt;
}

std::optional<SCErrorCode> SCPackageIdAttr::readValue(std::string_view value, const SCReading& reading)
{
    // Unlike a requirement, a package's own identifier may be incomplete.
    SCIdentifierAttr::readValue(value, reading);
    return std::nullopt;
}

std::string SCIndexAttr::write(bool withName) const
{
    return syntax::attribute(IndexName, std::to_string(m_index), withName);
}

PCSZ SCIndexAttr::parse(PCSZ text, SCParseErrors* errors, ULONG callerNumber)
{
    const PCSZ behind = readNumber(text, IndexName, m_index);
    return behind ? behind : SCReading{text, errors, callerNumber}.fail(SCErrorCode::NoIndex);
}

std::string SCKeywords::write(bool, bool lineBreaks) const
{
    std::string words;
    for (const auto& [flag, word] : FlagWords) {
        if (!(m_mask & flag))
            continue;
        if (!words.empty())
            words += lineBreaks ? '\n' : ' ';
        words += word;
    }
    return words;
}

PCSZ SCKeywords::parse(PCSZ text, SCParseErrors* errors, ULONG callerNumber)
{
    // Sets or clears each flag, so nothing of an earlier mask remains.
    for (const auto& [flag, word] : FlagWords)
        set(flag, syntax::hasWord(text, word));
    return m_mask ? text : SCReading{text, errors, callerNumber}.fail(SCErrorCode::NoKeywords);
}

std::string SCExpandedAttr::write(bool) const
{
    return m_expanded ? ExpandedWord : "";
}

PCSZ SCExpandedAttr::parse(PCSZ text)
{
    m_expanded = syntax::hasWord(text, ExpandedWord);
    return text;
}

std::string SCVersionAttr::write(bool withName) const
{
    if (m_major == 0 && m_minor == 0)
        return "";
    return syntax::quotedAttribute(VersionName, os2::format("%u.%u", m_major, m_minor), withName);
}

PCSZ SCVersionAttr::parse(PCSZ text)
{
    auto found = syntax::findText(text, VersionName);
    if (!found)
        return nullptr;
    if (const auto major = tags::leadingNumber(found->value)) {
        m_major = *major;
        // For `4.5`, this cuts off `4.` and leaves `5` for the minor. For `4` there is no point,
        // and the minor keeps its old value.
        if (syntax::takeUntil(found->value, '.'))
            m_minor = tags::leadingNumber(found->value).value_or(m_minor);
    }
    return found->behind;
}

std::string SCOsAttr::write(bool withName) const
{
    // A number beyond the last enumerator would index past the words, so it is written as OS2_2X.
    const auto known = m_os <= SCOs::Os2_4x ? m_os : SCOs::Os2_2x;
    return syntax::quotedAttribute(OsName, OsWords[static_cast<USHORT>(known)], withName);
}

PCSZ SCOsAttr::parse(PCSZ text)
{
    if (const auto os = syntax::findChoice(text, OsName, OsWords))
        m_os = SCOs{*os};
    // Searched a second time for the position alone: an unknown word leaves m_os as it was, yet
    // the caller can still go on behind the attribute.
    const auto found = syntax::findText(text, OsName);
    return found ? found->behind : nullptr;
}

std::string SCCodepageAttr::write(bool withName) const
{
    return m_codepage == 0 ? "" : syntax::attribute(CodepageName, std::to_string(m_codepage), withName);
}

PCSZ SCCodepageAttr::parse(PCSZ text)
{
    return readNumber(text, CodepageName, m_codepage);
}
