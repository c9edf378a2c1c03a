#pragma once
/// The indentation of nested tags.

#include <os2/types.h>

#include <string>
#include <string_view>
#include <vector>

/// Puts the character at the start and behind every line break that is followed by more text.
void indentLines(std::string& text, char character);

namespace syntax {

/// Script text that knows where the author's texts stand in it. Nesting indents only the lines of the tags, so that a
/// description, a TEXT or a README reaches the installer exactly as it was typed.
class Layout {
public:
    Layout() = default;
    /// Text of the writers' own.
    Layout(std::string text) : m_text(std::move(text)) {}
    Layout(PCSZ text) : m_text(text) {}
    /// A text as the author typed it.
    static Layout typed(std::string_view text);

    const std::string& text() const { return m_text; }
    bool empty() const { return m_text.empty(); }

    Layout& operator+=(const Layout& other);
    friend Layout operator+(Layout left, const Layout& right) { return left += right; }

    /// As indentLines, but a line break within a typed text gets nothing behind it.
    void indent(char character);

private:
    struct Stretch {
        std::size_t begin, end;
    };

    std::string m_text;
    /// The typed texts, in order; none is empty.
    std::vector<Stretch> m_typed;
};

} // namespace syntax
