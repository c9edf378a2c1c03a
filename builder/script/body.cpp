/*
 * Writes the installer's pages as nested blocks and reads them back. The body goes through its
 * list and lets each page lay itself out; a page in turn nests its button, text and readme.
 * Reading runs the same way down: a block is cut out of the text, and its content is passed to the
 * parts inside.
 */
#include "builder/script/body.h"

#include "builder/script/syntax.h"

#include <os2/format.h>

namespace {

constexpr PCSZ IndexName = "INDEX";
constexpr PCSZ TypeName = "TYPE";
// Indexed by SCPageType, so the order must match the enumerators. Each entry views a whole
// literal, so its data() is null-terminated.
constexpr std::string_view TypeWords[] = {"TEXT", "README", "CONTAINER", "CONFIGURE"};

} // namespace

PCSZ pageTypeWord(SCPageType type)
{
    return type <= SCPageType::Configure ? TypeWords[static_cast<USHORT>(type)].data() : "";
}

void SCPageTag::setIndex(USHORT index)
{
    if (index != 0)
        m_index = index;
}

syntax::Layout SCPageTag::layout(bool withName) const
{
    const auto parts = syntax::nested(m_nextButton.layout(withName)) + syntax::nested(m_text.layout(withName)) +
                       syntax::nested(m_readme.layout(withName));
    const auto attributes = os2::format(" %s=%u %s=%s", IndexName, m_index, TypeName, pageTypeWord(m_type));
    return withName ? syntax::block(Name, attributes, "\n" + parts, true) : parts;
}

PCSZ SCPageTag::parse(PCSZ text)
{
    const auto block = syntax::findBlock(text, Name);
    if (!block)
        return nullptr;
    // Without INDEX, or with INDEX=0, the page keeps its number; an unknown TYPE likewise keeps
    // the old type.
    if (const auto index = syntax::findNumber(block->attributes.c_str(), IndexName))
        setIndex(index->value);
    if (const auto type = syntax::findChoice(block->attributes.c_str(), TypeName, TypeWords))
        m_type = SCPageType{*type};
    m_nextButton.parse(block->content.c_str());
    m_text.parse(block->content.c_str());
    m_readme.parse(block->content.c_str());
    return block->behind;
}

SCBodyTag& SCBodyTag::operator=(const SCBodyTag& other)
{
    setId(other.getId());
    list<SCPageTag>() = other.list<SCPageTag>();
    // Set after the list is assigned, so it holds whatever setting `other` had.
    list<SCPageTag>().setRenumber(true);
    return *this;
}

SCPageTag* SCBodyTag::findPageByIndex(USHORT index)
{
    // If two pages share an index, the one with the lower id is returned.
    for (USHORT id = 1; auto* page = getPage(id); ++id)
        if (page->getIndex() == index)
            return page;
    return nullptr;
}

syntax::Layout SCBodyTag::layout(bool withName) const
{
    syntax::Layout pages;
    for (const auto& page : list<SCPageTag>())
        pages += syntax::nested(page.layout(withName));
    return withName ? syntax::block(Name, "", "\n" + pages, true) : pages;
}

PCSZ SCBodyTag::parse(PCSZ text)
{
    const auto block = syntax::findBlock(text, Name);
    if (!block)
        return text;
    for (PCSZ rest = block->content.c_str(); rest;) {
        // A new page for each round, so nothing carries over from the page before. When no further
        // block is found, parse returns null, and the unused page is not added.
        SCPageTag page;
        if ((rest = page.parse(rest)))
            list<SCPageTag>().add(page);
    }
    return block->behind;
}
