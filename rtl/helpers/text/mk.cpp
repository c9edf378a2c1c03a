/*
 * Parses tagged text in three passes: it lists the tags, pairs opening with closing ones by name,
 * then walks the list and adds nodes to the tree. The walk keeps its own stack of open content
 * instead of recursing, so deep nesting costs heap and not call stack. Tags hold views into the
 * text, which must stay in place until the walk ends, while nodes get copies. Lack of memory
 * travels as an exception up to mkParse, which turns it into an error code.
 */
#include "rtl/helpers/text/mk.h"

#include "rtl/helpers/heap.h"
#include "rtl/helpers/text/ascii.h"

#include <map>
#include <new>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view CommentStart = "<!--";
constexpr std::string_view CommentEnd = "-->";
constexpr std::string_view BlanksBeforeName = " \r\n";
constexpr std::string_view Separators = " \t\r\n";

struct Tag {
    std::size_t start;
    std::size_t end; ///< behind its '>'
    bool isComment;
    std::string_view name;
    /// The attributes, or the text of a comment.
    std::string_view rest;
    /// The closing tag that balances this one among the tags of its name.
    std::size_t partner = npos;

    bool isClosing() const { return name.starts_with('/'); }
};

// A comment that is not closed runs to the end of the text, as both its end and the end of its
// content are limited to the size.
Tag commentAt(std::string_view text, std::size_t start)
{
    const std::size_t from = start + CommentStart.size();
    const std::size_t to = std::min(text.find(CommentEnd, from), text.size());
    return {start, std::min(to + CommentEnd.size(), text.size()), true, {}, text.substr(from, to - from)};
}

// The caller has made sure that a '>' stands at `close`, so the search for the name stops there at
// the latest.
Tag tagBetween(std::string_view text, std::size_t start, std::size_t close)
{
    const std::size_t nameStart = text.find_first_not_of(BlanksBeforeName, start + 1);
    const std::string_view inside = text.substr(nameStart, close - nameStart);
    const std::string_view name = inside.substr(0, inside.find_first_of(Separators));
    return {start, close + 1, false, name, inside.substr(name.size())};
}

std::vector<Tag> scanTags(std::string_view text)
{
    std::vector<Tag> tags;
    // Without a '>' ahead, no ordinary tag can follow and the scan ends. This check also
    // guarantees that the search for the next bracket below finds one.
    const std::size_t lastClose = text.rfind('>');
    for (std::size_t at = text.find('<'); at != npos; at = text.find('<', at)) {
        if (text.substr(at).starts_with(CommentStart))
            at = tags.emplace_back(commentAt(text, at)).end;
        else if (lastClose == npos || lastClose < at)
            break;
        else if (const std::size_t next = text.find_first_of("<>", at + 1); text[next] == '<')
            at = next;
        else
            at = tags.emplace_back(tagBetween(text, at, next)).end;
    }
    return tags;
}

/// Throws std::bad_alloc.
MARKUPNODE* addNode(MARKUPNODE* parent, ULONG type, std::optional<std::string_view> name,
                    std::optional<std::string_view> value)
{
    // The node hangs in its parent's list before its texts are copied. When a copy fails, it is
    // freed with the tree.
    MARKUPNODE* const node = mkNewNode(parent, type);
    if (!node || (name && !(node->name = heap::copy(*name))) || (value && !(node->value = heap::copy(*value))))
        throw std::bad_alloc();
    return node;
}

std::string_view unquoted(std::string_view value)
{
    // The size check keeps a lone quote from serving as both the opening and the closing one.
    return value.size() > 1 && value.starts_with('"') && value.ends_with('"') ? value.substr(1, value.size() - 2)
                                                                              : value;
}

/// The length of the attribute that the text begins with; npos for a malformed one.
std::size_t attributeLength(std::string_view text)
{
    // Both flags describe the text before the current character. In a="b c" the blank lies inside
    // quotes and does not end the attribute, so the length is 7. A quote before the equals sign,
    // or a second equals sign outside quotes, makes it malformed.
    bool inValue = false;
    bool inQuotes = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (!inQuotes && ascii::isOneOf(c, Separators))
            return at;
        if ((c == '"' && !inValue) || (c == '=' && inValue && !inQuotes))
            return npos;
        inValue = inValue || c == '=';
        inQuotes = inQuotes != (c == '"');
    }
    return text.size();
}

void addAttributes(MARKUPNODE* element, std::string_view text)
{
    for (std::size_t at = 0; (at = text.find_first_not_of(Separators, at)) != npos;) {
        const std::size_t length = attributeLength(text.substr(at));
        // The attributes before a malformed one are kept; it and the rest are dropped.
        if (length == npos)
            return;
        const std::string_view attribute = text.substr(at, length);
        const std::size_t equals = attribute.find('=');
        // An attribute without an equals sign has a null value, whereas one with nothing behind
        // the sign has an empty text.
        addNode(element, MK_ATTRIBUTE, attribute.substr(0, equals),
                equals == npos ? std::nullopt : std::optional(unquoted(attribute.substr(equals + 1))));
        at += length;
    }
}

class TreeBuilder {
public:
    TreeBuilder(std::string_view text, ElementCallback callback)
        : m_text(text), m_callback(callback), m_tags(scanTags(text))
    {
        // Needs the complete tag list, and runs before any content is parsed.
        pairTags();
    }

    void build(MARKUPNODE* root)
    {
        m_levels.push_back({root, 0, m_tags.size()});
        while (!m_levels.empty())
            step();
    }

private:
    /// Content that is being parsed, as the tags that are still to come in it.
    struct Level {
        // `next` and `end` are places in m_tags. `end` is the closing tag of the element, or the
        // number of tags for the root.
        MARKUPNODE* parent;
        std::size_t next;
        std::size_t end;
    };

    void pairTags()
    {
        // Each name has its own stack, so tags of other names do not disturb the pairing. In
        // <b><b></b></b> the inner pair is matched first, then the outer one.
        std::map<std::string_view, std::vector<std::size_t>> open;
        for (std::size_t index = 0; index < m_tags.size(); ++index) {
            const Tag& tag = m_tags[index];
            if (tag.isClosing()) {
                // Places are added in rising order, which the binary search in closingTagOf relies
                // on.
                m_closingTags[tag.name.substr(1)].push_back(index);
                if (auto& waiting = open[tag.name.substr(1)]; !waiting.empty()) {
                    m_tags[waiting.back()].partner = index;
                    waiting.pop_back();
                }
            } else if (!tag.isComment) {
                open[tag.name].push_back(index);
            }
        }
    }

    /// The balancing tag, so that an element can hold others of its name, or else the next that fits; npos if neither
    /// comes before `end`.
    std::size_t closingTagOf(std::size_t index, std::size_t end)
    {
        if (m_tags[index].partner < end)
            return m_tags[index].partner;
        // In <p><p></p> the closing tag balances the inner element, so the outer one finds it only
        // here. It then bounds the outer content, and the inner element is left without a closing
        // tag.
        const auto& candidates = m_closingTags[m_tags[index].name];
        const auto next = std::ranges::upper_bound(candidates, index);
        return next != candidates.end() && *next < end ? *next : npos;
    }

    /// From behind the tag before `first` up to the tag `last`.
    std::string_view textBefore(std::size_t first, std::size_t last) const
    {
        const std::size_t from = first > 0 ? m_tags[first - 1].end : 0;
        return m_text.substr(from, (last < m_tags.size() ? m_tags[last].start : m_text.size()) - from);
    }

    /// Takes the text before the next tag of the innermost level, and that tag.
    void step()
    {
        Level& level = m_levels.back();
        const std::size_t index = level.next++;
        // At the end of a level this is the text before the closing tag, or behind the last tag of
        // the document.
        if (const std::string_view text = textBefore(index, index); !text.empty())
            addNode(level.parent, MK_TEXT, std::nullopt, text);

        // A closing tag ends an element's content even when it is not the element's own. Where no element is open it
        // is dropped, so that the rest of the document is not lost.
        const bool inElement = m_levels.size() > 1;
        // The end is tested first, since for the root it is no valid place in m_tags. The level
        // outside already continues behind the element's own closing tag, so a foreign one
        // discards what lies between: <b>x</i>y</b>z keeps x in the element and z behind it, but
        // loses y.
        if (index == level.end || (m_tags[index].isClosing() && inElement))
            m_levels.pop_back();
        else if (m_tags[index].isComment)
            addNode(level.parent, MK_COMMENT, std::nullopt, m_tags[index].rest);
        else if (!m_tags[index].isClosing())
            addElement(level, index);
    }

    void addElement(Level& level, std::size_t index)
    {
        MARKUPNODE* const element = addNode(level.parent, MK_ELEMENT, m_tags[index].name, std::nullopt);
        addAttributes(element, m_tags[index].rest);
        const std::size_t closing = closingTagOf(index, level.end);
        if (closing == npos)
            return;
        // Has to be set before the push below, which can move the levels and leave this reference
        // dangling.
        level.next = closing + 1;
        const ULONG answer = m_callback ? m_callback(element->name) : MK_PARSE_CONTENT;
        if (answer == MK_PARSE_CONTENT)
            m_levels.push_back({element, index + 1, closing});
        else if (answer == MK_CONTENT_AS_TEXT)
            addNode(element, MK_TEXT, std::nullopt, textBefore(index + 1, closing));
    }

    std::string_view m_text;
    ElementCallback m_callback;
    std::vector<Tag> m_tags;
    /// Their places in m_tags, by the name of the element.
    std::map<std::string_view, std::vector<std::size_t>> m_closingTags;
    std::vector<Level> m_levels;
};

/// A set, because a caller may keep one node in two lists.
std::unordered_set<MARKUPNODE*> withAllBelow(MARKUPNODE* top)
{
    std::unordered_set<MARKUPNODE*> nodes;
    // Null entries are passed over, and a node already in the set is not entered again, so the
    // walk ends even if the lists form a circle.
    for (std::vector pending{top}; !pending.empty();) {
        MARKUPNODE* const node = pending.back();
        pending.pop_back();
        if (node && nodes.insert(node).second)
            for (const LINKLIST* list : {&node->children, &node->secondList})
                for (const LISTNODE* entry = lstQueryFirstNode(list); entry; entry = entry->next)
                    pending.push_back(static_cast<MARKUPNODE*>(entry->item));
    }
    return nodes;
}

} // namespace

MARKUPNODE* mkParseDocument(PCSZ text, ElementCallback callback)
{
    MARKUPNODE* const document = mkNewNode(nullptr, MK_DOCUMENT);
    // If the document node could not be made, mkParse refuses the null parent and freeing null
    // does nothing, so the result is null as well.
    if (mkParse(document, text ? text : "", callback) == NO_ERROR)
        return document;
    mkFreeNode(document);
    return nullptr;
}

APIRET mkParse(MARKUPNODE* parent, PCSZ text, ElementCallback callback)
{
    if (!parent || !text)
        return ERROR_INVALID_PARAMETER;
    try {
        // Nodes added before memory ran out stay with the parent, and it is up to its owner to
        // free them.
        TreeBuilder(text, callback).build(parent);
        return NO_ERROR;
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

MARKUPNODE* mkNewNode(MARKUPNODE* parent, ULONG type)
{
    // Held by the smart pointer until the end, so that it is freed if the parent's list cannot
    // take it.
    std::unique_ptr<MARKUPNODE> node(new (std::nothrow) MARKUPNODE{});
    if (!node || (parent && !lstAppendItem(&parent->children, node.get())))
        return nullptr;
    node->type = type;
    node->parent = parent;
    lstInit(&node->children, FALSE);
    lstInit(&node->secondList, FALSE);
    return node.release();
}

APIRET mkFreeNode(MARKUPNODE* node)
{
    if (!node)
        return ERROR_NOT_ENOUGH_MEMORY;
    // Collected in full before anything is freed, as the walk reads the lists of the nodes.
    const auto nodes = withAllBelow(node);
    for (MARKUPNODE* const each : nodes) {
        // Only a parent that survives has its lists corrected. One inside the set may already be
        // deleted, so its address is looked up but not followed.
        if (each->parent && !nodes.contains(each->parent)) {
            lstRemoveItem(&each->parent->children, each);
            lstRemoveItem(&each->parent->secondList, each);
        }
        lstClear(&each->children);
        lstClear(&each->secondList);
        std::free(each->name);
        std::free(each->value);
        delete each;
    }
    return NO_ERROR;
}
