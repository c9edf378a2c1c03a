#include "builder/script/document.h"

#include "builder/script/syntax.h"

std::string SCHeadTag::write(bool withName) const
{
    const auto lines = "  " + m_title.write(withName) + "\n  " + m_msg.write(withName) + '\n' +
                       syntax::nested(m_rootGroup.write(withName));
    return withName ? syntax::block(Name, "", '\n' + lines, true) : lines;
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

std::string SCDorvakTag::write(bool withName) const
{
    std::string attributes;
    for (const auto& attribute : {m_version.write(true), m_os.write(true), m_codepage.write(true)})
        if (!attribute.empty())
            attributes += ' ' + attribute;
    const auto content = '\n' + syntax::nested(m_head.write(withName)) + syntax::nested(m_body.write(withName));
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
