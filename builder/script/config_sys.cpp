/*
 * Keeps a CONFIG.SYS statement with its modifiers and search text, and converts them to and from
 * one quoted value. The table of modifiers drives all of this, and its order decides which of two
 * excluding modifiers stays. Changes to single bits go through set, which refuses a bit that
 * conflicts with those already there.
 */
#include "builder/script/config_sys.h"

#include "builder/script/syntax.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/strh.h"

namespace {

using namespace modifier;

/// In the order of the bits, which is also the order of precedence.
constexpr struct {
    USHORT bit;
    PCSZ word;
    // Reported by set() when this modifier stands in the way.
    ULONG conflict;
} Modifiers[] = {
    {Unique, "UNIQUE", conflict::Unique},
    {AddRight, "ADDRIGHT", conflict::AddRight},
    {AddLeft, "ADDLEFT", conflict::AddLeft},
    {AddTop, "ADDTOP", 0},
    {AddAfter, "ADDAFTER", 0},
    {AddBefore, "ADDBEFORE", 0},
    {RemoveLine, "REMOVELINE", conflict::RemoveLine},
    {RemovePart, "REMOVEPART", conflict::RemovePart},
};

} // namespace

ULONG SCConfigSysAttr::set(USHORT bit, bool on)
{
    if (!on) {
        m_modifiers &= ~bit;
        return 0;
    }
    // A position rules out removing; any other modifier rules out all the rest that add or remove.
    const USHORT excluding = bit & Position ? Removing : (Adding | Removing) & ~bit;
    ULONG conflicts = 0;
    for (const auto& other : Modifiers)
        if (m_modifiers & excluding & other.bit)
            conflicts |= other.conflict;
    // With a conflict, the modifiers stay as they were, and the caller learns which ones are in
    // the way.
    if (conflicts == 0)
        m_modifiers |= bit;
    return conflicts;
}

void SCConfigSysAttr::setValues(const SCConfigSysValues& values)
{
    m_statement = values.statement;
    m_searchText = values.searchText;
    // Cleared first, or old modifiers could keep out the new ones.
    m_modifiers = 0;
    for (const auto& each : Modifiers)
        set(each.bit, values.modifiers & each.bit);
}

std::optional<std::string> SCConfigSysAttr::writeValue() const
{
    PCSZ first = nullptr;
    PCSZ second = nullptr;
    // A position goes second if a word is already there, which gives `statement | ADDRIGHT
    // ADDTOP`.
    for (const auto& each : Modifiers)
        if (m_modifiers & each.bit)
            (each.bit & Position && first ? second : first) = each.word;

    std::string value = *m_statement;
    if (first)
        value.append(" | ").append(first);
    if (second)
        value.append(" ").append(second);
    if (!getSearchText().empty())
        value += '(' + getSearchText() + ')';
    return value;
}

std::optional<SCErrorCode> SCConfigSysAttr::readValue(std::string_view value, const SCReading&)
{
    // Reading starts from nothing, so no earlier modifier or search text survives.
    setValues({});
    if (const auto statement = syntax::takeUntil(value, '|')) {
        m_statement = syntax::withoutTrailingBlanks(*statement);
        readModifiers(std::string(value).c_str());
    } else {
        m_statement = value;
    }
    return std::nullopt;
}

void SCConfigSysAttr::readModifiers(PCSZ words)
{
    for (const auto& each : Modifiers) {
        const PCSZ word = strhistr(words, each.word);
        // Only what is added has a position, and it has only one.
        const bool misplaced = each.bit & Position && (!(m_modifiers & Adding) || m_modifiers & Position);
        // The order of these tests matters: set() changes the modifiers, so it may run only for a
        // word that was found and is not misplaced.
        if (!word || misplaced || set(each.bit, true) != 0 || !(each.bit & (Unique | AddAfter | AddBefore)))
            continue;
        // UNIQUE takes the first parentheses among all the words, the other two those behind their
        // own word. A later find replaces an earlier one.
        if (const PSZ searchText = strhExtract(each.bit == Unique ? words : word, '(', ')', nullptr))
            m_searchText = heap::take(searchText);
    }
}
