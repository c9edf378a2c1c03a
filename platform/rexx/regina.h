#pragma once
/// Regina's interface. It has a namespace of its own, since its types have our names but the host's sizes.

#include <stddef.h>

#include <string>
#include <string_view>

namespace regina {

#define INCL_REXXSAA
#include <rexxsaa.h>

inline std::string_view textOf(const RXSTRING& string)
{
    return string.strptr ? std::string_view(string.strptr, string.strlength) : std::string_view();
}

/// For what the interpreter only reads.
inline RXSTRING stringOf(std::string_view text)
{
    return {text.size(), text.empty() ? nullptr : const_cast<char*>(text.data())};
}

/// Fills a result that comes with the interpreter's buffer, or gives it a larger one. False when there is no memory.
inline bool setResult(RXSTRING& result, std::string_view text)
{
    if (!result.strptr || text.size() >= result.strlength) {
        auto* const buffer = static_cast<char*>(RexxAllocateMemory(text.size() + 1));
        if (!buffer)
            return false;
        result.strptr = buffer;
    }
    result.strlength = text.copy(result.strptr, text.size());
    result.strptr[result.strlength] = '\0';
    return true;
}

/// Releases a string that the interpreter has allocated and returns its content.
inline std::string take(const RXSTRING& string)
{
    std::string text(textOf(string));
    if (string.strptr)
        RexxFreeMemory(string.strptr);
    return text;
}

} // namespace regina
