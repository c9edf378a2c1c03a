#pragma once

#include <os2/types.h>

#include <string>
#include <string_view>

/// The installer's string: a std::string that takes null for empty, forgives positions past the end, and knows words.
class BSString : public std::string {
public:
    BSString() = default;
    BSString(PCSZ text) : std::string(text ? text : "") {}
    BSString(std::string text) : std::string(std::move(text)) {}
    BSString(std::string_view text) : std::string(text) {}
    BSString(PCSZ begin, PCSZ end) : std::string(begin, end) {}
    BSString(const BSString& text, size_type position, size_type count = npos);

    BSString& operator=(char character) { return *this = std::string(1, character); }

    bool notEmpty() const { return !empty(); }
    /// 0 past the end.
    char operator[](size_type position) const { return position < size() ? data()[position] : '\0'; }
    BSString substr(size_type position, size_type count = npos) const { return {*this, position, count}; }

    /// The first occurrence that has the start or one of `beginSet` before it, and the end or one of `endSet` behind
    /// it.
    size_type findWord(const BSString& word, size_type from, PCSZ beginSet, PCSZ endSet) const;

    using std::string::replace;
    /// Replaces the first occurrence at or behind `position`, which is moved behind the replacement and returned.
    /// npos when there is none.
    size_type replace(std::string_view search, std::string_view replacement, size_type& position);
    /// Returns how many were replaced. A replacement is not searched again.
    size_type replaceAll(std::string_view search, std::string_view replacement);
    /// Replaces the first occurrence and returns its position.
    size_type replaceChar(char from, char to);

    /// Replaces the text by printf's output and returns its length.
    [[gnu::format(printf, 2, 3)]] size_type format(PCSZ pattern, ...);

    /// Makes one line of the text, with single blanks between its words and none around them.
    void stripWhitespace();
};

/// The text without the blanks at its start, its end, or both.
std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);
std::string_view trim(std::string_view text);
/// Whether the text is empty or nothing but blanks, TABs and line breaks: a value like that counts as none. A quoted
/// value may run over lines.
inline bool isBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == text.npos;
}
