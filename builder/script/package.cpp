#include "builder/script/package.h"

#include "builder/script/syntax.h"

namespace {

template <class Element>
void readList(SCList<Element>& list, PCSZ attributes, SCParseErrors* errors)
{
    for (;;) {
        Element element;
        attributes = element.parse(attributes, errors);
        if (!attributes || !list.add(element))
            return;
        // An unquoted value takes along the blank that introduces the next attribute.
        if (attributes[-1] == ' ')
            --attributes;
    }
}

} // namespace

SCKeywords& SCPckTag::setKeywords(ULONG mask)
{
    m_keywords.setMask(mask);
    return m_keywords;
}

SCExecuteAttr* SCPckTag::addExecuteProgram(std::string_view program)
{
    return fill(addExecute(), SCExecuteValues{std::string(program)});
}

SCKillProcessAttr* SCPckTag::addKillProcessName(std::string_view name)
{
    auto* element = addKillProcess();
    if (element)
        element->setProcessName(name);
    return element;
}

syntax::Layout SCPckTag::layout(bool withName) const
{
    std::string lines;
    const auto writeLine = [&](const auto& attribute) { lines += '\t' + attribute.write(withName) + '\n'; };
    writeLine(m_index);
    writeLine(m_packageId);
    writeLine(m_title);
    writeLine(m_target);
    writeLine(m_keywords);
    forEachElement(writeLine);
    const auto description = syntax::Layout::typed(m_description);
    return withName ? syntax::block(Name, ' ' + lines, description, true) : lines + description;
}

PCSZ SCPckTag::parse(PCSZ text, SCParseErrors* errors, ULONG callerNumber)
{
    if (!text)
        return nullptr;
    const auto block = syntax::findBlock(text, Name);
    if (!block)
        return SCReading{text, errors, callerNumber}.fail(SCErrorCode::NoPackage);

    m_description = block->content;
    const PCSZ attributes = block->attributes.c_str();
    m_index.parse(attributes, errors);
    m_packageId.parse(attributes, errors);
    m_title.parse(attributes, errors);
    m_target.parse(attributes, errors);
    m_keywords.parse(attributes, errors);

    readList(list<SCRequiresAttr>(), attributes, errors);
    readList(list<SCExecuteAttr>(), attributes, errors);
    readList(list<SCClearProfileAttr>(), attributes, errors);
    readList(list<SCWriteProfileAttr>(), attributes, errors);
    readList(list<SCConfigSysAttr>(), attributes, errors);
    readList(list<SCKillProcessAttr>(), attributes, errors);
    readList(list<SCCreateObjectAttr>(), attributes, errors);
    readList(list<SCRegisterClassAttr>(), attributes, errors);
    readList(list<SCReplaceClassAttr>(), attributes, errors);
    return block->behind;
}
