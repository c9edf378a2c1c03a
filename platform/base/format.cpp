/*
 * Turns a printf pattern and its arguments into a string by formatting twice, first to measure and
 * then to write.
 */
#include <os2/format.h>

#include <cstdio>

std::string os2::format(const char* pattern, ...)
{
    std::va_list arguments;
    va_start(arguments, pattern);
    std::string text = formatList(pattern, arguments);
    va_end(arguments);
    return text;
}

std::string os2::formatList(const char* pattern, std::va_list arguments)
{
    std::va_list measured;
    // The first pass uses up its list, so it gets a copy.
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, pattern, measured);
    va_end(measured);

    std::string text(length > 0 ? length : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
    return text;
}
