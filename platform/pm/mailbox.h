#pragma once
/// The hand-over: one thread has another do something, and waits for it.

#include "platform/base/waiting.h"

#include <deque>
#include <exception>
#include <memory>

namespace os2::pm {

class Mailbox {
public:
    /// Waits until the mailbox's thread has done the work, or has closed the mailbox. Meanwhile the calling thread
    /// serves what is sent to its own queue. An exception of the work is thrown here.
    void call(const std::function<void()>& work);
    void post(std::function<void()> work);

    /// With the wait lock held.
    bool pending() const { return !m_calls.empty(); }
    /// Does all the work there is; on the mailbox's thread, without the lock.
    void serve();
    /// Releases all callers, present and future.
    void close();

private:
    struct Call {
        std::function<void()> work;
        std::exception_ptr failure;
        bool done = false;
    };

    bool add(const std::shared_ptr<Call>& call);
    std::shared_ptr<Call> take();
    static void complete(Call& call);

    std::deque<std::shared_ptr<Call>> m_calls;
    bool m_closed = false;
};

} // namespace os2::pm
