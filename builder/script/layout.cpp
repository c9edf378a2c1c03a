#include "builder/script/layout.h"

namespace {

/// A CR LF, a lone LF and a lone CR each end a line.
bool endsLine(std::string_view text, std::size_t at)
{
    return text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
}

} // namespace

void indentLines(std::string& text, char character)
{
    syntax::Layout layout(std::move(text));
    layout.indent(character);
    text = layout.text();
}

namespace syntax {

Layout Layout::typed(std::string_view text)
{
    Layout layout{std::string(text)};
    if (!text.empty())
        layout.m_typed.push_back({0, text.size()});
    return layout;
}

Layout& Layout::operator+=(const Layout& other)
{
    for (const Stretch& stretch : other.m_typed)
        m_typed.push_back({m_text.size() + stretch.begin, m_text.size() + stretch.end});
    m_text += other.m_text;
    return *this;
}

void Layout::indent(char character)
{
    std::string indented(1, character);
    std::vector<Stretch> typed;
    auto stretch = m_typed.cbegin();
    for (std::size_t at = 0; at < m_text.size(); ++at) {
        const bool isTyped = stretch != m_typed.cend() && at >= stretch->begin;
        if (isTyped && at == stretch->begin)
            typed.push_back({indented.size(), 0});
        indented += m_text[at];
        if (isTyped && at + 1 == stretch->end) {
            typed.back().end = indented.size();
            ++stretch;
        } else if (!isTyped && endsLine(m_text, at) && at + 1 < m_text.size()) {
            indented += character;
        }
    }
    m_text = std::move(indented);
    m_typed = std::move(typed);
}

} // namespace syntax
