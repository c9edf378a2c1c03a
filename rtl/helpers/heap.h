#pragma once
/// Blocks that a helper hands to its caller, who releases them with free().

#include <os2/types.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace heap {

struct Free {
    void operator()(void* block) const { std::free(block); }
};

/// Owns a block that a helper returned.
template <class T>
using Block = std::unique_ptr<T, Free>;

/// A copy of the bytes with a NUL behind them; null when there is no memory.
PSZ copy(std::string_view bytes);

/// Releases a helper's text and returns its content; null gives an empty string.
std::string take(PSZ text);

} // namespace heap
