#include "installer/engine/fe_script_tag.h"

#include "installer/engine/fe_archive.h"
#include "rtl/helpers/text/ascii.h"

#include <charconv>

namespace {

constexpr auto npos = std::string_view::npos;
constexpr auto Skipped = tags::QuotedValues::Skipped;

} // namespace

void FEScriptTag::reportError(const BSString& description) const
{
    script->reportError(position, description);
}

std::optional<BSString> FEScriptTag::text(std::string_view name) const
{
    const auto attribute = tags::findAttribute(attributes, name, Skipped);
    return attribute ? std::optional<BSString>(attribute->text) : std::nullopt;
}

BSString FEScriptTag::required(std::string_view name, const BSString& error) const
{
    const auto value = text(name);
    if (!value || isBlank(*value))
        reportError(error);
    return *value;
}

std::optional<LONG> FEScriptTag::number(std::string_view name) const
{
    const auto attribute = tags::findAttribute(attributes, name, Skipped);
    if (!attribute)
        return std::nullopt;
    LONG quoted = 0;
    const auto error = std::from_chars(attribute->text.begin(), attribute->text.end(), quoted).ec;
    return error == std::errc() ? quoted : attribute->number;
}

std::vector<BSString> FEScriptTag::all(std::string_view name) const
{
    std::vector<BSString> values;
    for (const auto& attribute : tags::findAttributes(attributes, name, Skipped))
        values.emplace_back(attribute.text);
    return values;
}

std::size_t findScriptTag(std::string_view text, std::string_view name, std::size_t from)
{
    for (auto at = text.find('<', from); at != npos; at = text.find('<', at + 1)) {
        const auto rest = text.substr(at + 1);
        if (ascii::startsWithIgnoringCase(rest, name))
            return at;
        if (ascii::startsWithIgnoringCase(rest, "PCK"))
            at = std::min(tags::findTagEnd(text, at), text.size());
    }
    return npos;
}

tags::Block findScriptBlock(std::string_view text, std::string_view name, std::size_t from)
{
    return tags::findBlock(text, name, findScriptTag(text, name, from));
}
