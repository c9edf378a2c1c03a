#include "builder/script/document.h"

#include "builder/script/syntax.h"

syntax::Layout SCHeadTag::layout(bool withName) const
{
    const auto lines = "  " + m_title.layout(withName) + "\n  " + m_msg.layout(withName) + "\n" +
                       syntax::nested(m_rootGroup.layout(withName));
    return withName ? syntax::block(Name, "", "\n" + lines, true) : lines;
}

PCSZ SCHeadTag::parse(PCSZ text)
{
    const auto block = syntax::findBlock(text, Name);
    if (!block)
        return nullptr;
    m_msg.parse(block->content.c_str());
    m_title.parse(block->content.c_str());
    m_rootGroup.parse(block->content.c_str());
    return block->behind;
}

ULONG SCDorvakTag::getVersion(USHORT* major, USHORT* minor) const
{
    if (major)
        *major = m_version.getMajor();
    if (minor)
        *minor = m_version.getMinor();
    return ULONG{m_version.getMajor()} << 16 | m_version.getMinor();
}

void SCDorvakTag::setVersion(USHORT major, USHORT minor)
{
    m_version.setMajor(major);
    m_version.setMinor(minor);
}

syntax::Layout SCDorvakTag::layout(bool withName) const
{
    std::string attributes;
    for (const auto& attribute : {m_version.write(true), m_os.write(true), m_codepage.write(true)})
        if (!attribute.empty())
            attributes += ' ' + attribute;
    const auto content = "\n" + syntax::nested(m_head.layout(withName)) + syntax::nested(m_body.layout(withName));
    return syntax::block(Name, attributes, content, withName);
}

PCSZ SCDorvakTag::parse(PCSZ text)
{
    const auto block = syntax::findBlock(text, Name);
    if (!block)
        return nullptr;
    m_version.parse(block->attributes.c_str());
    m_os.parse(block->attributes.c_str());
    m_codepage.parse(block->attributes.c_str());
    m_head.parse(block->content.c_str());
    m_body.parse(block->content.c_str());
    return block->behind;
}
