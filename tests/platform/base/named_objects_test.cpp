/*
 * Checks that named semaphores and shared memory are seen across processes and disappear with
 * their last holder, even one that is killed. A child creates the objects, prints a text and
 * sleeps; the parent waits for that text, opens the same names, kills the child and looks at what
 * remains.
 */
#include "tests/support/process.h"

#include <os2/console.h>
#include <os2/memory.h>
#include <os2/processes.h>
#include <os2/semaphores.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// Says something and waits to be killed.
int announceAndStay(const std::string& text)
{
    os2::print(text);
    DosSleep(SEM_INDEFINITE_WAIT);
    return 0;
}

// Output means that the child has passed its create calls, so tests wait for it before they use
// the names.
bool hasSpoken(const test::Process& process)
{
    return test::eventually([&] { return !process.output().empty(); });
}

} // namespace

TEST(NamedObjects, ASemaphoreIsTakenUntilItsProcessIsKilled)
{
    test::Process first([] {
        HMTX mutex;
        HEV event;
        DosCreateMutexSem("\\SEM32\\APP\\ONE.SEM", &mutex, TRUE);
        DosCreateEventSem("\\SEM32\\APP\\READY", &event, FALSE);
        return announceAndStay(std::to_string(os2::currentProcessId()));
    });
    ASSERT_TRUE(hasSpoken(first));

    HMTX mutex = NULLHANDLE;
    HEV event = NULLHANDLE;
    // Names match without case.
    EXPECT_EQ(DosCreateMutexSem("\\sem32\\app\\one.sem", &mutex, TRUE), ERROR_DUPLICATE_NAME);
    EXPECT_EQ(DosCreateEventSem("\\SEM32\\APP\\READY", &event, FALSE), ERROR_DUPLICATE_NAME);
    // The name exists, but as an event semaphore; the two kinds are not mixed up.
    EXPECT_EQ(DosOpenMutexSem("\\SEM32\\APP\\READY", &mutex), ERROR_SEM_NOT_FOUND);

    // This handle keeps the semaphore alive after its creator is killed, so the request below can
    // still succeed.
    ASSERT_EQ(DosOpenMutexSem("\\SEM32\\APP\\ONE.SEM", &mutex), NO_ERROR);
    PID owner = 0;
    EXPECT_EQ(DosQueryMutexSem(mutex, &owner), NO_ERROR);
    EXPECT_EQ(std::to_string(owner), first.output());
    EXPECT_EQ(DosRequestMutexSem(mutex, 20), ERROR_TIMEOUT);

    first.kill();
    // The owner's death frees the mutex, otherwise this wait would not end.
    EXPECT_EQ(DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mutex), NO_ERROR);
    // The parent held the last handle, so the name went with it and can be created anew.
    EXPECT_EQ(DosOpenMutexSem("\\SEM32\\APP\\ONE.SEM", &mutex), ERROR_SEM_NOT_FOUND);
    EXPECT_EQ(DosCreateMutexSem("\\SEM32\\APP\\ONE.SEM", &mutex, TRUE), NO_ERROR);
    EXPECT_EQ(DosCreateEventSem("\\SEM32\\APP\\READY", &event, FALSE), NO_ERROR);
    EXPECT_EQ(DosCreateEventSem("../../C/CONFIG.SYS", &event, FALSE), ERROR_INVALID_NAME);
}

TEST(NamedObjects, SharedMemoryLastsWhileAnyProcessHasIt)
{
    constexpr PCSZ Name = "\\SHAREMEM\\NOTE";
    test::Process first([&] {
        PVOID memory = nullptr;
        if (DosAllocSharedMem(&memory, Name, 100) == NO_ERROR)
            std::strcpy(static_cast<PSZ>(memory), "hello");
        return announceAndStay("ready");
    });
    ASSERT_TRUE(hasSpoken(first));

    PVOID memory = nullptr;
    PVOID again = nullptr;
    ASSERT_EQ(DosGetNamedSharedMem(&memory, Name), NO_ERROR);
    first.kill();
    EXPECT_STREQ(static_cast<PCSZ>(memory), "hello");
    // The parent's own mapping keeps the name taken although the creator is gone.
    EXPECT_EQ(DosAllocSharedMem(&again, Name, 100), ERROR_ALREADY_EXISTS);
    ULONG attributes = 0;
    EXPECT_EQ(DosQueryMem(reinterpret_cast<std::uintptr_t>(memory), &attributes), NO_ERROR);
    EXPECT_EQ(attributes, PAG_READ | PAG_WRITE | PAG_COMMIT | PAG_SHARED | PAG_BASE);
}
