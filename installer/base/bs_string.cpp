#include "installer/base/bs_string.h"

#include "rtl/helpers/text/strh.h"

#include <os2/format.h>

#include <algorithm>

BSString::BSString(const BSString& text, size_type position, size_type count)
    : std::string(text, std::min(position, text.size()), count)
{}

BSString::size_type BSString::findWord(const BSString& word, size_type from, PCSZ beginSet, PCSZ endSet) const
{
    for (size_type at = word.empty() ? npos : find(word, from); at != npos; at = find(word, at + 1))
        if (strh::isWord(*this, at, word.size(), beginSet, endSet))
            return at;
    return npos;
}

BSString::size_type BSString::replace(std::string_view search, std::string_view replacement, size_type& position)
{
    const size_type at = search.empty() ? npos : find(search, position);
    if (at == npos)
        return npos;
    replace(at, search.size(), replacement);
    return position = at + replacement.size();
}

BSString::size_type BSString::replaceAll(std::string_view search, std::string_view replacement)
{
    size_type count = 0;
    for (size_type position = 0; replace(search, replacement, position) != npos;)
        ++count;
    return count;
}

BSString::size_type BSString::replaceChar(char from, char to)
{
    const size_type at = find(from);
    if (at != npos)
        data()[at] = to;
    return at;
}

BSString::size_type BSString::format(PCSZ pattern, ...)
{
    std::va_list arguments;
    va_start(arguments, pattern);
    *this = os2::formatList(pattern, arguments);
    va_end(arguments);
    return size();
}

void BSString::stripWhitespace()
{
    std::replace_if(
        begin(), end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    erase(std::unique(begin(), end(), [](char a, char b) { return a == ' ' && b == ' '; }), end());
    *this = trim(*this);
}

std::string_view trimLeft(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string_view trimRight(std::string_view text)
{
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string_view trim(std::string_view text)
{
    return trimLeft(trimRight(text));
}
