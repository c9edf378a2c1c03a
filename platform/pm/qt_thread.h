#pragma once
/// Qt lives on the program's main thread. Every use of a widget is handed over to it.

#include <functional>
#include <optional>
#include <type_traits>

namespace os2::pm {

/// Runs the operation on the Qt thread, starting Qt if need be, and waits for it. What the operation put off with
/// Window::later() then runs on the calling thread. An exception reaches the caller.
void runOnQtThread(const std::function<void()>& operation);

/// The same for an operation with a result.
template <class Operation>
auto onQtThread(Operation&& operation)
{
    using Result = std::invoke_result_t<Operation>;
    if constexpr (std::is_void_v<Result>) {
        runOnQtThread(std::ref(operation));
    } else {
        std::optional<Result> result;
        runOnQtThread([&] { result.emplace(operation()); });
        return std::move(*result);
    }
}

/// Has the operation run on the Qt thread soon, without waiting for it.
void postToQtThread(std::function<void()> operation);

/// True when there is no display, so that nobody can answer a window. Starts Qt.
bool unattended();

} // namespace os2::pm
