// The description of a change to CONFIG.SYS.

#include "installer/config/bs_config.h"

#include "installer/config/config_sys_log.h"
#include "installer/config/statement.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/text/strh.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr std::pair<std::string_view, BSConfigSys::Modifier> Modifiers[] = {
    {"UNIQUE", BSConfigSys::Unique},         {"ADDRIGHT", BSConfigSys::AddRight},     {"ADDLEFT", BSConfigSys::AddLeft},
    {"REMOVELINE", BSConfigSys::RemoveLine}, {"REMOVEPART", BSConfigSys::RemovePart},
};

} // namespace

BSConfigSys::BSConfigSys(PCSZ value) : BSConfigBase(ConfigSys)
{
    if (!value || isBlank(value))
        throw BSConfigExcpt(cfg::NoStatement);
    pszLine = value;
    const std::size_t bar = pszLine.find('|');
    if (bar == npos)
        return;

    const BSString modifiers = pszLine.substr(bar + 1);
    pszLine = trimRight(pszLine.substr(0, bar));
    // Modifiers alone would put an empty line into CONFIG.SYS.
    if (isBlank(pszLine))
        throw BSConfigExcpt(cfg::NoStatement);
    readModifier(modifiers);
    readPosition(modifiers);
    if (ulPosition != AtEnd && (ulModifier == RemoveLine || ulModifier == RemovePart))
        throw BSConfigExcpt(cfg::BadPosition, modifiers);
}

void BSConfigSys::readModifier(const BSString& modifiers)
{
    for (const auto& [keyword, modifier] : Modifiers) {
        const std::size_t at = ascii::findIgnoringCase(modifiers, keyword);
        if (at == npos)
            continue;
        if (ulModifier != None)
            throw BSConfigExcpt(cfg::TwoModifiers, modifiers);
        ulModifier = modifier;

        const BSString behind = trimLeft(modifiers.substr(at + keyword.size()));
        if (modifier == Unique && behind.starts_with('('))
            pszMatch = heap::take(strhExtract(behind.c_str(), '(', ')', nullptr));
        else if (modifier == RemoveLine)
            pszMatch = statement::valueOf(pszLine).value_or("");
    }
}

void BSConfigSys::readPosition(const BSString& modifiers)
{
    constexpr std::pair<std::string_view, Position> Searching[] = {{"ADDAFTER(", After}, {"ADDBEFORE(", Before}};

    if (ascii::findIgnoringCase(modifiers, "ADDTOP") != npos)
        ulPosition = AtTop;
    for (const auto& [keyword, position] : Searching) {
        const BSString rest = modifiers.substr(ascii::findIgnoringCase(modifiers, keyword));
        if (rest.empty())
            continue;
        if (ulPosition != AtEnd)
            throw BSConfigExcpt(cfg::BadPosition, rest);
        const std::size_t close = rest.find(')');
        if (close == npos)
            throw BSConfigExcpt(cfg::BadSearchText, rest);
        pszSearch = rest.substr(keyword.size(), close - keyword.size());
        ulPosition = position;
    }
}

std::unique_ptr<BSConfigSys> BSConfigSys::undoing(const BSString& entry)
{
    constexpr std::pair<std::string_view, Modifier> Undoings[] = {
        {config_sys_log::DeletedLine, None},
        {config_sys_log::DeletedPart, AddRight},
        {config_sys_log::NewLine, RemoveLine},
        {config_sys_log::NewPart, RemovePart},
    };
    for (const auto& [prefix, modifier] : Undoings) {
        if (!ascii::startsWithIgnoringCase(entry, prefix))
            continue;
        // The line is the user's own and may hold a bar, so it is not parsed.
        auto change = std::unique_ptr<BSConfigSys>(new BSConfigSys);
        change->ulModifier = modifier;
        change->pszLine = entry.substr(prefix.size());
        change->pszMatch = modifier == RemoveLine ? statement::valueOf(change->pszLine).value_or("") : "";
        change->logEntry = entry;
        return change;
    }
    throw BSConfigExcpt(cfg::BadLogEntry, entry);
}

BSString BSConfigSys::describe() const
{
    BSString text;
    for (const auto& [keyword, modifier] : Modifiers)
        if (modifier == ulModifier)
            text = std::string(keyword) + (modifier == Unique ? '(' + pszMatch + ") " : " ");
    if (ulPosition == AtTop)
        text += "ADDTOP ";
    else if (ulPosition != AtEnd)
        text += (ulPosition == Before ? "BEFORE(" : "AFTER(") + pszSearch + ") ";
    return text + pszLine;
}
