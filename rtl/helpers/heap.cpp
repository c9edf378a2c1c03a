/*
 * Copies bytes into malloc blocks, and turns such blocks back into strings while freeing them.
 */
#include "rtl/helpers/heap.h"

PSZ heap::copy(std::string_view bytes)
{
    auto* block = static_cast<PSZ>(std::malloc(bytes.size() + 1));
    if (block)
        block[bytes.copy(block, bytes.size())] = '\0';
    return block;
}

std::string heap::take(PSZ text)
{
    const Block<char> owner(text);
    return text ? text : "";
}
