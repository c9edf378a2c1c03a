/*
 * Passes work from one thread to another through a list of shared Call records. call() and post()
 * add a record, serve() takes records in order and runs them, and complete() sets `done` and wakes
 * the waiting caller. The list, `m_closed` and `done` are guarded by the host's wait lock, which
 * is not held while work runs.
 */
#include "platform/pm/mailbox.h"

#include "platform/pm/queue.h"

#include <os2/traps.h>

#include <utility>

namespace os2::pm {

void Mailbox::call(const std::function<void()>& work)
{
    // The other thread uses this one's stack until the call is done.
    const DeferThreadEnd noEnd;
    // The caller stays here until the call is done, so a reference to its work is enough.
    const auto call = std::make_shared<Call>(Call{std::cref(work)});
    if (!add(call))
        return;

    const auto queue = Queue::current();
    const auto ready = [&] { return call->done || (queue && queue->sent().pending()); };
    for (;;) {
        auto lock = host::lockWaits();
        // Idle, because it is the other thread that is busy; it may well be waiting for a person.
        host::wait(lock, {.ready = ready, .idle = true, .interruptible = false});
        if (call->done)
            break;
        lock.unlock();
        queue->sent().serve();
    }
    if (call->failure)
        std::rethrow_exception(call->failure);
}

void Mailbox::post(std::function<void()> work)
{
    add(std::make_shared<Call>(Call{std::move(work)}));
}

void Mailbox::serve()
{
    while (auto call = take()) {
        const OnTrap releaseCaller([&] { complete(*std::exchange(call, nullptr)); });
        try {
            call->work();
        } catch (const ThreadEnd&) {
            // The caller is released before the exception goes on, and gets no failure from it.
            complete(*call);
            throw;
        } catch (...) {
            call->failure = std::current_exception();
        }
        complete(*call);
    }
}

void Mailbox::close()
{
    {
        const auto lock = host::lockWaits();
        // Set before the list is emptied, so that add() can put nothing in behind the last take().
        // The work left over is dropped, and its call() returns as if it were done.
        m_closed = true;
    }
    while (const auto call = take())
        complete(*call);
}

bool Mailbox::add(const std::shared_ptr<Call>& call)
{
    const auto lock = host::lockWaits();
    if (m_closed)
        return false;
    m_calls.push_back(call);
    host::wakeWaiters(lock);
    return true;
}

std::shared_ptr<Mailbox::Call> Mailbox::take()
{
    const auto lock = host::lockWaits();
    if (m_calls.empty())
        return nullptr;
    auto call = std::move(m_calls.front());
    m_calls.pop_front();
    return call;
}

void Mailbox::complete(Call& call)
{
    const auto lock = host::lockWaits();
    call.done = true;
    host::wakeWaiters(lock);
}

} // namespace os2::pm
