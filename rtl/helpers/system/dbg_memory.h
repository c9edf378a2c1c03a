#pragma once
/// Reading the memory and the stack of a program that has trapped, where no address can be trusted.

#include <os2/types.h>

#include <optional>

namespace dbg {

/// Copies memory; false when some of it cannot be read. `size` is at most a page.
bool peek(std::uintptr_t address, void* copy, std::size_t size);

template <class T>
std::optional<T> peek(std::uintptr_t address)
{
    T value{};
    return peek(address, &value, sizeof value) ? std::optional(value) : std::nullopt;
}

/// What a frame pointer points to.
struct StackFrame {
    std::uintptr_t next;
    std::uintptr_t returnAddress;
};

/// An endless recursion leaves hundreds of thousands of frames, of which the first say it all.
constexpr int MaxFrames = 200;

/// The short beep for each frame of a report.
void clickForFrame();

} // namespace dbg
