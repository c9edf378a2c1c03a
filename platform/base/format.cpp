#include <os2/format.h>

#include <cstdarg>
#include <cstdio>

std::string os2::format(const char* pattern, ...)
{
    std::va_list arguments;
    va_start(arguments, pattern);
    const int length = std::vsnprintf(nullptr, 0, pattern, arguments);
    va_end(arguments);

    std::string text(length > 0 ? length : 0, '\0');
    va_start(arguments, pattern);
    std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
    va_end(arguments);
    return text;
}
