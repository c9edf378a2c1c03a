#include "installer/gui/worker_link.h"

#include "rtl/helpers/heap.h"

#include <os2/semaphores.h>

#include <atomic>
#include <utility>

namespace {

HEV g_answered = NULLHANDLE;
std::atomic<LONG> g_answer = NoAnswer;

} // namespace

void guiOpenWorkerLink()
{
    DosCreateEventSem(nullptr, &g_answered, FALSE);
}

void guiCloseWorkerLink()
{
    DosCloseEventSem(std::exchange(g_answered, NULLHANDLE));
}

LONG guiAskDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    g_answer = NoAnswer;
    DosResetEventSem(g_answered);
    if (dialog && WinPostMsg(dialog, msg, mp1, mp2))
        DosWaitEventSem(g_answered, SEM_INDEFINITE_WAIT);
    return g_answer;
}

MRESULT guiAnswerWorker(LONG answer)
{
    g_answer = answer;
    DosPostEventSem(g_answered);
    return 0;
}

MPARAM giveText(const BSString& text)
{
    return MPFROMP(heap::copy(text));
}

BSString takeText(MPARAM mp)
{
    return heap::take(pointerFrom<char>(mp));
}
