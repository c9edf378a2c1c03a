/*
 * Passes session-end elements to readers in the process that created a queue, while the queue's
 * name is visible to other processes. Creating a queue publishes its process and handle under the
 * name; opening it and finding its writer read that record back. Reader, writer and close meet
 * under the wait lock, where a push or a close wakes the reader.
 */
#include "platform/base/queue.h"

#include "platform/base/handle_table.h"
#include "platform/base/named_object.h"
#include "platform/base/waiting.h"

#include <os2/bytes.h>
#include <os2/processes.h>

#include <deque>

#include <unistd.h>

using namespace os2::host;

namespace {

constexpr std::string_view Prefix = "\\QUEUES\\";

/// What the name of a queue tells every process.
struct Owner {
    PID process;
    HQUEUE handle;
};

/// What a handle stands for. Only the creator's has the name, and elements; the wait lock guards them.
struct Queue {
    NamedObject name;
    std::deque<SESSIONEND> elements;
    bool closed = false;
};

HandleTable<Queue>& queues()
{
    return processWide<HandleTable<Queue>>();
}

APIRET queueError(APIRET error)
{
    switch (error) {
    case ERROR_INVALID_NAME: return ERROR_QUE_INVALID_NAME;
    case ERROR_ALREADY_EXISTS: return ERROR_QUE_DUPLICATE;
    case ERROR_FILE_NOT_FOUND: return ERROR_QUE_NAME_NOT_EXIST;
    default: return error;
    }
}

APIRET findOwner(PCSZ name, Owner& owner)
{
    NamedObject object;
    if (const APIRET error = object.open(Prefix, name ? name : ""))
        return queueError(error);
    return pread(object.descriptor(), &owner, sizeof owner, 0) == sizeof owner ? NO_ERROR : ERROR_READ_FAULT;
}

} // namespace

APIRET DosCreateQueue(HQUEUE* queue, PCSZ name)
{
    const auto created = std::make_shared<Queue>();
    // The handle has to exist first because the record published under the name contains it; a
    // failed create takes it back out.
    const Owner owner{os2::currentProcessId(), queues().add(created)};
    if (const APIRET error = created->name.create(Prefix, name ? name : "", os2::bytesOf(owner))) {
        queues().remove(owner.handle);
        return queueError(error);
    }
    *queue = owner.handle;
    return NO_ERROR;
}

// The new handle has no name of its own, so DosReadQueue refuses it with ERROR_QUE_PROC_NOT_OWNED,
// even in the creating process.
APIRET DosOpenQueue(PID* owner, HQUEUE* queue, PCSZ name)
{
    Owner found;
    if (const APIRET error = findOwner(name, found))
        return error;
    *owner = found.process;
    *queue = queues().add(std::make_shared<Queue>());
    return NO_ERROR;
}

APIRET DosReadQueue(HQUEUE handle, SESSIONEND* element)
{
    const auto queue = queues().find(handle);
    if (!queue)
        return ERROR_QUE_INVALID_HANDLE;
    if (!queue->name)
        return ERROR_QUE_PROC_NOT_OWNED;

    auto lock = lockWaits();
    wait(lock, {.ready = [&] { return queue->closed || !queue->elements.empty(); }});
    // Closing wins over elements still waiting: they are not delivered.
    if (queue->closed)
        return ERROR_QUE_INVALID_HANDLE;
    *element = queue->elements.front();
    queue->elements.pop_front();
    return NO_ERROR;
}

APIRET DosCloseQueue(HQUEUE handle)
{
    // Removal stops new lookups; the flag then ends the waits of readers that already hold the
    // queue.
    const auto queue = queues().remove(handle);
    if (!queue)
        return ERROR_QUE_INVALID_HANDLE;
    const auto lock = lockWaits();
    queue->closed = true;
    wakeWaiters(lock);
    return NO_ERROR;
}

APIRET os2::host::findQueueWriter(PCSZ name, QueueWriter& writer)
{
    Owner owner;
    if (const APIRET error = findOwner(name, owner))
        return error;
    // The elements live in the creator's memory, so no other process can push to them.
    if (owner.process != currentProcessId())
        return ERROR_QUE_PROC_NOT_OWNED;
    // Holding the handle, not the queue, keeps the writer from extending the queue's life.
    writer = [handle = owner.handle](const SESSIONEND& element) {
        // The queue is let go before the lock, so that its reader can close it and use the name again at once.
        const auto lock = lockWaits();
        if (const auto queue = queues().find(handle)) {
            queue->elements.push_back(element);
            wakeWaiters(lock);
        }
    };
    return NO_ERROR;
}
