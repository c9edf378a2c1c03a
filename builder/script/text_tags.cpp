#include "builder/script/text_tags.h"

#include "builder/script/syntax.h"

namespace {

constexpr PCSZ TargetName = "TARGET";
constexpr PCSZ FormatName = "FORMAT";
constexpr std::string_view FormatWords[] = {"", "PLAIN", "FLOW", "HTML"};

template <class Tag>
syntax::Layout writeUnlessEmpty(const Tag& tag, bool withName, std::string_view attributes = "")
{
    if (tag.getText().empty())
        return {};
    return syntax::block(Tag::Name, attributes, syntax::Layout::typed(tag.getText()), withName);
}

/// The block that gave the tag its text; when there is none, one without attributes and with a null position.
template <class Tag>
syntax::Block readText(Tag& tag, PCSZ text)
{
    const auto block = syntax::findBlock(text, Tag::Name);
    if (block)
        tag.setText(block->content);
    return block.value_or(syntax::Block{});
}

} // namespace

syntax::Layout SCTitleTag::layout(bool withName) const
{
    return syntax::block(Name, "", syntax::Layout::typed(getText()), withName);
}

PCSZ SCTitleTag::parse(PCSZ text)
{
    return readText(*this, text).behind;
}

syntax::Layout SCMsgTag::layout(bool withName) const
{
    return writeUnlessEmpty(*this, withName);
}

PCSZ SCMsgTag::parse(PCSZ text)
{
    return readText(*this, text).behind;
}

syntax::Layout SCTextTag::layout(bool withName) const
{
    return writeUnlessEmpty(*this, withName);
}

PCSZ SCTextTag::parse(PCSZ text)
{
    return readText(*this, text).behind;
}

syntax::Layout SCNextButtonTag::layout(bool withName) const
{
    return writeUnlessEmpty(*this, withName, ' ' + syntax::attribute(TargetName, std::to_string(m_target), true));
}

PCSZ SCNextButtonTag::parse(PCSZ text)
{
    const auto block = readText(*this, text);
    if (const auto target = syntax::findNumber(block.attributes.c_str(), TargetName))
        m_target = target->value;
    return block.behind;
}

syntax::Layout SCReadmeTag::layout(bool withName) const
{
    if (m_format == SCFormat::None || m_format > SCFormat::Html)
        return writeUnlessEmpty(*this, withName);
    const auto word = FormatWords[static_cast<USHORT>(m_format)];
    return writeUnlessEmpty(*this, withName, ' ' + syntax::attribute(FormatName, word, true));
}

PCSZ SCReadmeTag::parse(PCSZ text)
{
    const auto block = readText(*this, text);
    if (block.behind)
        m_format = SCFormat{syntax::findChoice(block.attributes.c_str(), FormatName, FormatWords).value_or(0)};
    return block.behind;
}
