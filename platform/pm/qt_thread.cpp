/*
 * Hands operations over to the main thread, where Qt runs, and tracks there on whose behalf one is
 * running. A waiting caller gets back the actions that were put off meanwhile and runs them on its
 * own thread. Posted operations and Qt events have no such caller, so nothing can be put off in
 * them.
 */
#include "platform/pm/qt_thread.h"

#include "platform/base/handle_table.h"
#include "platform/pm/application.h"
#include "platform/pm/mailbox.h"
#include "platform/pm/scoped_value.h"

#include <vector>

namespace os2::pm {
namespace {

struct HandOver {
    TID caller;
    std::vector<std::function<void()>> deferred;
};

// Only ever set on the main thread.
thread_local HandOver* currentHandOver = nullptr;
thread_local bool inQtEvent = false;

/// The main thread serves these in every wait.
struct Operations : Mailbox {
    Operations()
    {
        host::setService(host::lockWaits(), MainThread, {[this] { return pending(); }, [this] { serve(); }});
    }
};

} // namespace

void runOnQtThread(const std::function<void()>& operation)
{
    // Already on the Qt thread and in its care; handing over again would make the thread wait for
    // itself.
    if (currentHandOver || inQtEvent)
        return operation();

    HandOver handOver{currentThreadId()};
    const auto run = [&] {
        const ScopedValue scope(currentHandOver, &handOver);
        startQt();
        operation();
    };
    if (handOver.caller == MainThread)
        run();
    else
        host::processWide<Operations>().call(run);

    // Run after the hand-over is finished, so that these actions may start another one. An
    // exception from the operation skips them.
    for (const auto& action : handOver.deferred)
        action();
}

void postToQtThread(std::function<void()> operation)
{
    host::processWide<Operations>().post([operation = std::move(operation)] {
        // Nobody waits for a posted operation, so a hand-over that happens to be in progress must
        // not collect its actions.
        const ScopedValue scope(currentHandOver, nullptr);
        startQt();
        operation();
    });
}

void serveQtOperations()
{
    host::processWide<Operations>().serve();
}

void asQtEvent(const std::function<void()>& code)
{
    const ScopedValue noHandOver(currentHandOver, nullptr);
    const ScopedValue scope(inQtEvent, true);
    code();
}

bool insideQtEvent()
{
    return inQtEvent;
}

// Works only for the thread that is waiting for the current operation. The action is moved from
// only when this returns true, so the caller can still use it otherwise.
bool deferUntilHandedBack(TID thread, std::function<void()>& action)
{
    if (!currentHandOver || currentHandOver->caller != thread)
        return false;
    currentHandOver->deferred.push_back(std::move(action));
    return true;
}

} // namespace os2::pm
