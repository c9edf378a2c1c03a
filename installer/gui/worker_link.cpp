#include "installer/gui/worker_link.h"

#include "rtl/helpers/heap.h"

#include <os2/semaphores.h>

#include <atomic>
#include <utility>

namespace {

HEV G_answered = NULLHANDLE;
std::atomic<LONG> G_answer = NoAnswer;

} // namespace

void guiOpenWorkerLink()
{
    DosCreateEventSem(nullptr, &G_answered, FALSE);
}

void guiCloseWorkerLink()
{
    DosCloseEventSem(std::exchange(G_answered, NULLHANDLE));
}

LONG guiAskDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    G_answer = NoAnswer;
    DosResetEventSem(G_answered);
    if (dialog && WinPostMsg(dialog, msg, mp1, mp2))
        DosWaitEventSem(G_answered, SEM_INDEFINITE_WAIT);
    return G_answer;
}

MRESULT guiAnswerWorker(LONG answer)
{
    G_answer = answer;
    DosPostEventSem(G_answered);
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
