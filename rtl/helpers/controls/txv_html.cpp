/*
 * Converts HTML to the marked-up text of a text view in one pass from front to back.
 * txvConvertFromHTML calls step until the input ends or the caller cancels; a step takes one
 * character and whatever belongs to it, and hands the result to the Writer, which collects the
 * text until finish. Tags are looked up in a sorted table and handled by element. The steps share
 * the position, the link count and the title, which is a view, so the input has to outlive the
 * Converter.
 */
#include "rtl/helpers/controls/txv_html.h"

#include "rtl/helpers/controls/txv_entities.h"
#include "rtl/helpers/controls/txv_writer.h"
#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"
#include "rtl/helpers/text/strh.h"

#include <os2/format.h>

#include <atomic>

using namespace txv;

namespace {

constexpr auto npos = std::string_view::npos;

/// What ends a tag's name.
constexpr std::string_view Blanks = " \r\n";

enum class Element {
    Anchor,
    Bold,
    Italic,
    Underline,
    StrikeOut,
    Fixed,
    Preformatted,
    Heading,
    Paragraph,
    Row,
    LineBreak,
    UnorderedList,
    OrderedList,
    Definitions,
    Item,
    Term,
    Definition,
    Title,
};

struct Tag {
    std::string_view name;
    Element element;
    /// The size of a heading.
    LONG percent = 0;
};

constexpr Tag Tags[] = {
    {"A", Element::Anchor},         {"ADDRESS", Element::Italic},     {"B", Element::Bold},
    {"BR", Element::LineBreak},     {"CITE", Element::Italic},        {"CODE", Element::Fixed},
    {"DD", Element::Definition},    {"DIR", Element::UnorderedList},  {"DL", Element::Definitions},
    {"DT", Element::Term},          {"EM", Element::Italic},          {"H1", Element::Heading, 200},
    {"H2", Element::Heading, 175},  {"H3", Element::Heading, 150},    {"H4", Element::Heading, 125},
    {"H5", Element::Heading, 100},  {"H6", Element::Heading, 80},     {"I", Element::Italic},
    {"LI", Element::Item},          {"MENU", Element::UnorderedList}, {"OL", Element::OrderedList},
    {"P", Element::Paragraph},      {"PRE", Element::Preformatted},   {"SAMP", Element::Fixed},
    {"STRIKE", Element::StrikeOut}, {"STRONG", Element::Bold},        {"TITLE", Element::Title},
    {"TR", Element::Row},           {"TT", Element::Fixed},           {"U", Element::Underline},
    {"UL", Element::UnorderedList}, {"VAR", Element::Italic},         {"XMP", Element::Preformatted},
};
// findTag halves the table at each comparison, so a name out of order might not be found.
static_assert(std::ranges::is_sorted(Tags, {}, &Tag::name));

const Tag* findTag(std::string_view name)
{
    const std::string wanted = ascii::upper(name);
    const Tag* found = std::ranges::lower_bound(Tags, wanted, {}, &Tag::name);
    return found != std::end(Tags) && found->name == wanted ? found : nullptr;
}

class Converter {
public:
    Converter(std::string_view input, TXVHTMLDATA* data) : m_input(input), m_data(data) {}

    bool atEnd() const { return m_position >= m_input.size(); }
    // Needs an input that is not empty. The caller asks only before the end, and an empty input is
    // there from the start.
    ULONG percentDone() const { return static_cast<ULONG>(m_position * 100 / m_input.size()); }

    /// Converts one character, entity, tag or comment.
    void step()
    {
        // The position moves on first, so a handler that gives up writes this one character and
        // the rest is converted as usual.
        switch (const char c = m_input[m_position++]) {
        case '<': return rest().starts_with("!--") ? skipComment() : readTag();
        case '&': return readEntity();
        case ' ':
        case '\t':
        case '\r':
        case '\n': return m_writer.whiteSpace(c);
        case EscapeByte: return m_writer.strayEscapeByte();
        default: return m_writer.character(c);
        }
    }

    std::string finish()
    {
        // The title is still a view into the input and is copied here; of several, the last
        // counts.
        if (m_data && m_title)
            m_data->pszTitle = heap::copy(*m_title);
        return m_writer.finish();
    }

private:
    std::string_view rest() const { return m_input.substr(m_position); }

    void readEntity()
    {
        // npos is never below the position, so a search that found nothing is not repeated either.
        if (m_entityEnd < m_position)
            m_entityEnd = m_input.find_first_of("; ", m_position);
        // A space before the ';' makes the '&' plain text, as in "this & that;". In "&eacute;" the
        // position is 1 and the end 7, so the name has 6 characters and reading goes on at 8.
        const bool closed = m_entityEnd != npos && m_input[m_entityEnd] == ';';
        const auto value = closed ? entityValue(rest().substr(0, m_entityEnd - m_position)) : std::nullopt;
        if (!value)
            return m_writer.character('&');
        m_position = m_entityEnd + 1;
        m_writer.character(m_shownCharacters(*value));
    }

    void skipComment()
    {
        constexpr std::string_view End = "-->";
        if (m_commentEnd < m_position)
            m_commentEnd = m_input.find(End, m_position);
        // Searching from the '!' lets "<!-->" pass as a whole comment. Without an end, the '<' is
        // dropped and what follows is converted as usual.
        if (m_commentEnd != npos)
            m_position = m_commentEnd + End.size();
    }

    void readTag()
    {
        const std::size_t length = rest().find_first_of("<>");
        // In "1 < 2 <B>" another '<' comes before the '>', so the first is text, like one with no
        // '>' after it.
        if (length == npos || rest()[length] == '<')
            return m_writer.character('<');
        const std::string_view content = rest().substr(0, length);
        const std::string_view name = content.substr(0, content.find_first_of(Blanks));
        if (name.empty())
            return copyNamelessTag();

        // Moved before the element is handled, because readTitle reads on from here. An unknown
        // tag is dropped while its content stays.
        m_position += length + 1;
        const bool isEnd = name.starts_with('/');
        if (const Tag* tag = findTag(name.substr(isEnd)))
            isEnd ? endElement(*tag) : beginElement(*tag, content.substr(name.size()));
    }

    void copyNamelessTag()
    {
        m_writer.character('<');
        // readTag has found a '>' ahead, so there is a next character. For "< b>" this writes "<
        // ", and "b>" follows as ordinary text.
        const char next = m_input[m_position++];
        m_writer.character(next == '>' || (next == '\n' && m_writer.isPreformatted()) ? next : ' ');
    }

    void beginElement(const Tag& tag, std::string_view attributes)
    {
        switch (tag.element) {
        case Element::Anchor: return beginAnchor(std::string(attributes));
        case Element::Fixed: return m_writer.setFamily(FixedFamily);
        case Element::Preformatted: return m_writer.beginPreformatted();
        case Element::Heading: return m_writer.beginHeading(tag.percent);
        case Element::Paragraph:
        case Element::Row: return m_writer.endParagraph();
        case Element::LineBreak: return m_writer.lineBreak();
        case Element::UnorderedList: return m_writer.beginList(Writer::ListType::Unordered);
        case Element::OrderedList: return m_writer.beginList(Writer::ListType::Ordered);
        case Element::Definitions: return m_writer.beginList(Writer::ListType::Definitions);
        case Element::Item: return m_writer.beginItem();
        case Element::Term: return m_writer.beginTerm();
        case Element::Definition: return m_writer.beginDefinition();
        case Element::Title: return readTitle();
        default: return switchStyle(tag.element, On);
        }
    }

    // Elements without a case, such as Paragraph and Item, end up in switchStyle, which ignores
    // all but the four styles.
    void endElement(const Tag& tag)
    {
        switch (tag.element) {
        case Element::Anchor: return endAnchor();
        case Element::Fixed: return m_writer.setFamily(ProportionalFamily);
        case Element::Preformatted: return m_writer.endPreformatted();
        case Element::Heading: return m_writer.endHeading();
        case Element::Row: return m_writer.endParagraph();
        case Element::UnorderedList:
        case Element::OrderedList: return m_writer.endList();
        case Element::Definitions: return m_writer.endDefinitions();
        case Element::Title: return readTitle();
        default: return switchStyle(tag.element, Off);
        }
    }

    void switchStyle(Element element, std::string_view state)
    {
        switch (element) {
        case Element::Bold: return m_writer.escape(Code::Bold, state);
        case Element::Italic: return m_writer.escape(Code::Italic, state);
        case Element::Underline: return m_writer.escape(Code::Underline, state);
        case Element::StrikeOut: return m_writer.escape(Code::StrikeOut, state);
        default: return;
        }
    }

    void beginAnchor(std::string attributes)
    {
        if (!m_data)
            return;
        std::ranges::replace_if(
            attributes, [](char c) { return ascii::isOneOf(c, Blanks); }, ' ');
        if (const PSZ name = strhGetTextAttr(attributes.c_str(), "NAME", nullptr))
            m_writer.anchor(heap::take(name));
        const PSZ target = strhGetTextAttr(attributes.c_str(), "HREF", nullptr);
        // An anchor with a name but no target leaves this false, so its end tag writes no end of a
        // link.
        m_linkOpen = target != nullptr;
        if (target)
            beginLink(heap::Block<char>(target));
    }

    void beginLink(heap::Block<char> target)
    {
        m_writer.escape(Code::Link, os2::format("%04hX", ++m_links));
        heap::Block<TXVHTMLLINK> link(static_cast<TXVHTMLLINK*>(std::malloc(sizeof(TXVHTMLLINK))));
        // Once the list holds the record, both blocks give up ownership; otherwise they are freed
        // on return. The link keeps its number either way, so the numbers in the text and in later
        // records still agree.
        if (link && lstAppendItem(&m_data->llLinks, link.get()))
            *link.release() = {m_links, target.release()};
    }

    void endAnchor()
    {
        if (m_linkOpen)
            m_writer.escape(Code::Link, NoValue);
    }

    void readTitle()
    {
        const std::size_t length = rest().find('<');
        if (length == npos)
            return;
        m_title = rest().substr(0, length);
        // When another tag cuts the title short, the position stays and the title also appears in
        // the text.
        if (!ascii::startsWithIgnoringCase(rest().substr(length), "</TITLE"))
            return;
        // For "Home</TITLE>" length is 4 and close is 11, so the position moves on by 12.
        if (const std::size_t close = rest().find('>', length); close != npos)
            m_position += close + 1;
    }

    const std::string_view m_input;
    TXVHTMLDATA* const m_data;
    std::size_t m_position = 0;
    // Where the latest searches ended. They are not repeated for each '&' or "<!--" on the way, which would take
    // quadratic time.
    std::size_t m_entityEnd = 0;
    std::size_t m_commentEnd = 0;

    Writer m_writer;
    ShownCharacters m_shownCharacters;
    std::optional<std::string_view> m_title;
    USHORT m_links = 0;
    bool m_linkOpen = false;
};

} // namespace

BOOL txvConvertFromHTML(PSZ* text, TXVHTMLDATA* data, ULONG* progress, const BOOL* cancel)
{
    // Takes over the caller's block and frees it on return, after the converter that views it is
    // gone.
    const heap::Block<char> input(*text);
    Converter converter(input ? input.get() : "", data);
    // Another thread may be watching the progress and setting the flag.
    while (!converter.atEnd()) {
        // Stored before the step, so it stays below 100; the return value tells that the end was
        // reached.
        if (progress)
            std::atomic_ref(*progress).store(converter.percentDone(), std::memory_order_relaxed);
        if (cancel && std::atomic_ref(*const_cast<BOOL*>(cancel)).load(std::memory_order_relaxed))
            break;
        converter.step();
    }
    *text = heap::copy(converter.finish());
    // A flag set during the last step no longer matters, since the loop ends before looking at it.
    return converter.atEnd();
}
