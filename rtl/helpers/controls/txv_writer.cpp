/*
 * Turns characters, white space and block events into one string, in which escapes carry fonts,
 * margins and bullets. Most paragraph breaks are deferred: endParagraph() sets a flag, and
 * character() writes the break once text follows, while preformatted text and list items write
 * theirs at once. Further flags keep out surplus blanks, and a second break behind preformatted
 * text. The stack of lists decides margins and marks. finish() moves the string out, so it has to
 * be the last call.
 */
#include "rtl/helpers/controls/txv_writer.h"

#include <os2/format.h>

#include <algorithm>

namespace txv {
namespace {

constexpr std::size_t TabSize = 8;
constexpr LONG NormalPercent = 100;

// In point sizes.
constexpr std::size_t IndentPerList = 5;
constexpr LONG MarkIndent = 3;
constexpr LONG TermIndent = 5;

// Numbers are written without an end mark, so they are padded and capped to a constant width: 7 is
// "007" and 1200 is "999".
std::string threeDigits(LONG value)
{
    return os2::format("%03d", std::min(value, 999));
}

std::string fourDigits(std::size_t value)
{
    return os2::format("%04zu", std::min<std::size_t>(value, 9999));
}

} // namespace

void Writer::character(char c)
{
    if (m_paragraphDue && !m_preformatted) {
        m_paragraphDue = false;
        if (!m_afterPreformatted) {
            m_text += ParagraphEnd;
            // Puts a further paragraph of an item below the item's text, not below its mark. A
            // term stays out at the hanging offset.
            if (!m_lists.empty() && !m_inTerm)
                escape(Code::ToLeftMargin);
        }
    }
    m_text += c == EscapeByte ? ' ' : c;
    m_afterWhiteSpace = m_afterPreformatted = false;
}

void Writer::whiteSpace(char c)
{
    if (m_preformatted) {
        m_text.append(c == '\t' ? TabSize : 1, c == '\n' ? ParagraphEnd : ' ');
    } else if (!m_afterWhiteSpace) {
        m_text += ' ';
        m_afterWhiteSpace = true;
    }
}

void Writer::lineBreak()
{
    m_text += LineBreak;
    if (!m_lists.empty())
        escape(Code::ToLeftMargin);
    m_afterWhiteSpace = true;
}

void Writer::newParagraph()
{
    m_text += ParagraphEnd;
    m_paragraphDue = false;
}

void Writer::escape(Code code, std::string_view argument)
{
    // Goes out at once, ahead of a paragraph break that is still due.
    m_text += {EscapeByte, static_cast<char>(code)};
    m_text += argument;
}

void Writer::setFamily(LONG family)
{
    escape(Code::Family, threeDigits(family));
}

void Writer::beginHeading(LONG percent)
{
    endParagraph();
    escape(Code::PointSize, threeDigits(percent));
    escape(Code::Bold, On);
}

void Writer::endHeading()
{
    escape(Code::Bold, Off);
    escape(Code::PointSize, threeDigits(NormalPercent));
    endParagraph();
}

void Writer::anchor(std::string name)
{
    // It would end the name, and make an escape of the byte that is meant to.
    std::ranges::replace(name, EscapeByte, ' ');
    escape(Code::Anchor, name + EscapeByte);
}

void Writer::beginPreformatted()
{
    // Not left to character(), which writes no due break while m_preformatted is set.
    newParagraph();
    setFamily(FixedFamily);
    escape(Code::SpaceBefore, fourDigits(0));
    escape(Code::SpaceAfter, fourDigits(0));
    escape(Code::WordWrap, NoWrap);
    m_preformatted = true;
}

void Writer::endPreformatted()
{
    setFamily(ProportionalFamily);
    escape(Code::SpaceBefore, NoValue);
    escape(Code::SpaceAfter, NoValue);
    escape(Code::WordWrap, Wrap);
    newParagraph();
    m_preformatted = false;
    m_afterPreformatted = m_afterWhiteSpace = true;
}

void Writer::indent(LONG hanging)
{
    // The caller has already changed m_lists, so a second level gives a margin of 10, with its
    // marks 3 before it.
    escape(Code::LeftMargin, fourDigits(m_lists.size() * IndentPerList));
    escape(Code::FirstLineOffset, '-' + threeDigits(hanging));
    endParagraph();
}

void Writer::beginList(ListType type)
{
    m_lists.push_back({type});
    m_unorderedLists += type == ListType::Unordered;
    indent(type == ListType::Definitions ? TermIndent : MarkIndent);
}

void Writer::endList()
{
    if (m_lists.empty())
        return;
    m_unorderedLists -= m_lists.back().type == ListType::Unordered;
    m_lists.pop_back();
    indent(m_lists.empty() ? 0 : MarkIndent);
}

void Writer::beginItem()
{
    newParagraph();
    // An item outside any list gets the disc.
    const ListType type = m_lists.empty() ? ListType::Definitions : m_lists.back().type;
    if (type == ListType::Ordered) {
        m_text += os2::format("%u.", m_lists.back().nextNumber++);
    } else {
        // The depth is the bullet's type, as long as it is a byte that can stand in a text.
        const bool byDepth = type == ListType::Unordered && m_unorderedLists < static_cast<UCHAR>(EscapeByte);
        escape(Code::Bullet, std::string(1, byDepth ? static_cast<char>(m_unorderedLists) : DiscBullet));
    }
    escape(Code::ToLeftMargin);
}

void Writer::beginTerm()
{
    endParagraph();
    m_inTerm = true;
}

void Writer::beginDefinition()
{
    endParagraph();
    escape(Code::ToLeftMargin);
    m_afterWhiteSpace = true;
    m_inTerm = false;
}

void Writer::endDefinitions()
{
    endList();
    // The last term may have had no definition to reset this.
    m_inTerm = false;
}

std::string Writer::finish()
{
    // Also serves as the break that may still be due.
    m_text += ParagraphEnd;
    return std::move(m_text);
}

} // namespace txv
